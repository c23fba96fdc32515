// Loading a printer's printer interface DLL for the application-side property calls.

#include "ui/printer_interface.h"

#include <vector>

#include "base/modules.h"
#include "base/winplat.h"
#include "spooler/spooler.h"
#include "spooler/winspool.h"

namespace winplat::ui {

PrinterInterface::PrinterInterface(HANDLE printer, LPCWSTR name) : printer_(printer) {
  if (!printer_) {
    if (!name) {
      SetLastError(ERROR_INVALID_HANDLE);
      return;
    }
    std::u16string copy = name;
    if (!OpenPrinterW(copy.data(), &printer_, nullptr)) {
      printer_ = nullptr;
      return;
    }
    opened_here_ = true;
  }
  const std::vector<BYTE> printer_info = spooler::fetch_sized(
      [&](LPBYTE buffer, DWORD size, LPDWORD needed) { return GetPrinterW(printer_, 4, buffer, size, needed); });
  if (!printer_info.empty()) {
    const auto* info = reinterpret_cast<const PRINTER_INFO_4W*>(printer_info.data());
    if (info->pPrinterName) name_ = info->pPrinterName;
  }
  const std::vector<BYTE> driver_info = spooler::fetch_sized([&](LPBYTE buffer, DWORD size, LPDWORD needed) {
    return GetPrinterDriverW(printer_, nullptr, 2, buffer, size, needed);
  });
  if (driver_info.empty()) return;
  const auto* driver = reinterpret_cast<const DRIVER_INFO_2W*>(driver_info.data());
  if (driver->pConfigFile) module_ = LoadLibraryW(driver->pConfigFile);
}

PrinterInterface::~PrinterInterface() {
  if (module_) FreeLibrary(module_);
  if (opened_here_) ClosePrinter(printer_);
}

FARPROC PrinterInterface::entry(const char* export_name) const {
  if (!module_) return nullptr;
  return GetProcAddress(module_, export_name);
}

}  // namespace winplat::ui
