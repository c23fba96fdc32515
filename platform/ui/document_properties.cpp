// The application-side calls that open a printer driver's property sheets: DocumentPropertiesW,
// AdvancedDocumentPropertiesW and PrinterPropertiesW, through the printer interface DLL's
// DrvDocumentPropertySheets and DrvDevicePropertySheets.

#include "base/winplat.h"
#include "ui/compstui.h"
#include "ui/printer_interface.h"

using winplat::ui::PrinterInterface;

namespace {

template <class Function>
Function entry_of(const PrinterInterface& driver, const char* name) {
  return reinterpret_cast<Function>(driver.entry(name));
}

}  // namespace

LONG WINAPI DocumentPropertiesW(HWND hWnd, HANDLE hPrinter, LPWSTR pDeviceName, PDEVMODEW pDevModeOutput,
                                PDEVMODEW pDevModeInput, DWORD fMode) {
  PrinterInterface driver(hPrinter, pDeviceName);
  const auto sheets = entry_of<PFN_DrvDocumentPropertySheets>(driver, "DrvDocumentPropertySheets");
  if (!sheets) return -1;
  DOCUMENTPROPERTYHEADER header{};
  header.cbSize = sizeof(DOCUMENTPROPERTYHEADER);
  header.hPrinter = driver.printer();
  header.pszPrinterName = pDeviceName ? pDeviceName : driver.printer_name();
  // The driver's DEVMODE size: the answer to a mode of 0, and the room the output buffer has.
  const LONG size = sheets(nullptr, reinterpret_cast<LPARAM>(&header));
  if (fMode == 0 || size <= 0) return size > 0 ? size : -1;

  header.cbOut = static_cast<DWORD>(size);
  header.pdmIn = (fMode & DM_IN_BUFFER) ? pDevModeInput : nullptr;
  header.pdmOut = (fMode & DM_OUT_BUFFER) ? pDevModeOutput : nullptr;
  header.fMode = fMode;
  if (!(fMode & DM_IN_PROMPT)) return sheets(nullptr, reinterpret_cast<LPARAM>(&header)) > 0 ? IDOK : -1;

  DWORD result = 0;
  const LONG ended = CommonPropertySheetUIW(hWnd, sheets, reinterpret_cast<LPARAM>(&header), &result);
  if (ended < 0) return -1;
  return ended == CPSUI_OK ? IDOK : IDCANCEL;
}

LONG WINAPI AdvancedDocumentPropertiesW(HWND hWnd, HANDLE hPrinter, LPWSTR pDeviceName, PDEVMODEW pDevModeOutput,
                                        PDEVMODEW pDevModeInput) {
  if (!pDevModeOutput) return DocumentPropertiesW(hWnd, hPrinter, pDeviceName, nullptr, nullptr, 0);
  const DWORD mode = DM_IN_PROMPT | DM_OUT_BUFFER | DM_ADVANCED | (pDevModeInput ? DM_IN_BUFFER : 0u);
  return DocumentPropertiesW(hWnd, hPrinter, pDeviceName, pDevModeOutput, pDevModeInput, mode) == IDOK ? IDOK : 0;
}

BOOL WINAPI PrinterPropertiesW(HWND hWnd, HANDLE hPrinter) {
  if (!hPrinter) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  PrinterInterface driver(hPrinter, nullptr);
  const auto sheets = entry_of<PFN_DrvDevicePropertySheets>(driver, "DrvDevicePropertySheets");
  if (!sheets) return FALSE;
  DEVICEPROPERTYHEADER header{};
  header.cbSize = sizeof(DEVICEPROPERTYHEADER);
  header.hPrinter = hPrinter;
  header.pszPrinterName = driver.printer_name();
  DWORD result = 0;
  return CommonPropertySheetUIW(hWnd, sheets, reinterpret_cast<LPARAM>(&header), &result) >= 0;
}
