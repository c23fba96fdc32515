// What a printer can do, asked of its driver: DeviceCapabilitiesW for applications, and the queries the
// spooler itself makes (DrvSplDeviceCaps, DrvQueryJobAttributes).

#include "spooler/driver_interface.h"
#include "spooler/printer_handles.h"
#include "spooler/printer_store.h"
#include "spooler/spooler.h"
#include "spooler/spooler_calls.h"
#include "spooler/winspool.h"

using namespace winplat;
using namespace winplat::spooler;

namespace {

constexpr DWORD kGdiError = 0xFFFFFFFFu;

// The driver of the printer behind a handle, with the printer's name.
std::optional<DriverRecord> driver_of(HANDLE printer, std::u16string* name) {
  const auto handle = printer_of(printer);
  const auto record = handle ? load_printer(handle->printer) : std::nullopt;
  if (!record) return std::nullopt;
  *name = record->name;
  return load_driver(own_environment(), record->driver);
}

}  // namespace

INT WINAPI DeviceCapabilitiesW(LPCWSTR pDevice, LPCWSTR, WORD fwCapability, LPWSTR pOutput, const DEVMODEW* pDevMode) {
  if (!pDevice) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  HANDLE printer = nullptr;
  std::u16string name(pDevice);
  if (!OpenPrinterW(name.data(), &printer, nullptr)) return -1;
  INT answer = -1;
  if (const auto driver = driver_of(printer, &name)) {
    DriverInterface dll(*driver, false);
    if (const auto call = dll.entry<PFN_DrvDeviceCapabilities>("DrvDeviceCapabilities")) {
      answer = static_cast<INT>(call(printer, name.data(), fwCapability, pOutput, const_cast<DEVMODEW*>(pDevMode)));
    } else {
      SetLastError(ERROR_NOT_SUPPORTED);
    }
  }
  ClosePrinter(printer);
  return answer;
}

namespace winplat::spooler {

BOOL query_job_attributes(HANDLE printer, const DEVMODEW* devmode, DWORD level, void* info) {
  std::u16string name;
  const auto driver = driver_of(printer, &name);
  if (!driver || level < 1 || level > 4 || !info) return FALSE;
  DriverInterface dll(*driver, false);
  const auto call = dll.entry<PFN_DrvQueryJobAttributes>("DrvQueryJobAttributes");
  return call ? call(printer, const_cast<DEVMODEW*>(devmode), level, static_cast<LPBYTE>(info)) : FALSE;
}

DWORD spl_device_caps(HANDLE printer, WORD capability, void* output, DWORD output_chars, const DEVMODEW* devmode) {
  std::u16string name;
  const auto driver = driver_of(printer, &name);
  if (!driver) return kGdiError;
  DriverInterface dll(*driver, false);
  const auto call = dll.entry<PFN_DrvSplDeviceCaps>("DrvSplDeviceCaps");
  return call ? call(printer, name.data(), capability, output, output_chars, const_cast<DEVMODEW*>(devmode))
              : kGdiError;
}

}  // namespace winplat::spooler
