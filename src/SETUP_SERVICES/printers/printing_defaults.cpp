// The printer's printing defaults, edited in the driver's document properties.

#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "printers/printer_handle.h"
#include "printers/printer_services_class.h"
#include "ui/compstui.h"
#include "ui/winuser.h"

void CPrinterServices::OpenPrintingDefaults(const WCHAR* name, HWND parent) {
  lastError_ = kPrinterNoError;
  // CallerIsAdministrator sets lastError_ itself when it refuses, so this return needs no error of
  // its own.
  if (!CallerIsAdministrator()) return;
  const OpenedPrinter printer(name);
  std::u16string deviceName = name;
  DWORD needed = 0;
  // Without a buffer, GetPrinterW only reports the size of the level 8 data, which holds the
  // global default DEVMODE; a size of 0 means the spooler could not answer.
  if (!printer.get() || (GetPrinterW(printer.get(), 8, nullptr, 0, &needed), needed == 0)) {
    lastError_ = kPrinterSpoolerFailed;
    return;
  }
  // The driver writes a DEVMODE of its own size, which a stored DEVMODE of an older driver falls short of.
  const LONG editedSize = DocumentPropertiesW(parent, printer.get(), deviceName.data(), nullptr, nullptr, 0);
  if (editedSize <= 0) {
    lastError_ = kPrinterSpoolerFailed;
    return;
  }
  std::vector<BYTE> buffer;
  std::vector<BYTE> editedBuffer;
  try {
    buffer.assign(needed + 10, 0);
    editedBuffer.assign(static_cast<std::size_t>(editedSize), 0);
  } catch (const std::bad_alloc&) {
    lastError_ = kPrinterNoMemory;
    return;
  }
  if (!GetPrinterW(printer.get(), 8, buffer.data(), needed + 10, &needed)) {
    lastError_ = kPrinterSpoolerFailed;
    return;
  }
  // The DEVMODE that pDevMode points to lies inside buffer, so buffer has to stay alive until
  // DocumentPropertiesW has read it.
  const auto& defaults = *reinterpret_cast<const PRINTER_INFO_8W*>(buffer.data());
  if (!defaults.pDevMode) {
    lastError_ = kPrinterSpoolerFailed;
    return;
  }
  auto* edited = reinterpret_cast<DEVMODEW*>(editedBuffer.data());
  const LONG answer = DocumentPropertiesW(parent, printer.get(), deviceName.data(), edited, defaults.pDevMode,
                                          DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER);
  // A cancelled dialog changes nothing and leaves lastError_ at no error.
  if (answer != IDOK) return;
  PRINTER_INFO_8W global{edited};
  // The edit is stored as the global default (level 8) and as the calling user's default (level
  // 9), so an earlier per-user setting does not keep hiding it from the caller.
  SetPrinterW(printer.get(), 8, reinterpret_cast<LPBYTE>(&global), 0);
  PRINTER_INFO_9W own{edited};
  SetPrinterW(printer.get(), 9, reinterpret_cast<LPBYTE>(&own), 0);
}
