// The exports that only hand the call on: the device-level calls to jivfyksui.dll, the device
// capabilities and the DEVMODE conversion to jivfykmui.dll, each with its arguments unchanged.

#include "devmode_conversion_checks.h"
#include "pui_exports.h"
#include "sibling_modules.h"

namespace {

// The sibling export's answer to the same arguments, or `missing` when its module or the export is not there.
template <class Function, class Result, class... Args>
Result ForwardToUi(const char* export_name, Result missing, Args... args) {
  Result result = missing;
  WithUiExport<Function>(export_name, [&](Function function) { result = function(args...); });
  return result;
}

template <class Function, class Result, class... Args>
Result ForwardToSettings(const char* export_name, Result missing, Args... args) {
  Result result = missing;
  WithSettingsExport<Function>(export_name, [&](Function function) { result = function(args...); });
  return result;
}

}  // namespace

DWORD DrvDeviceCapabilities(HANDLE hPrinter, PWSTR pDeviceName, WORD iDevCap, PVOID pvOutput, PDEVMODEW pDevMode) {
  return ForwardToUi<PFN_DrvDeviceCapabilitiesEx>("DrvDeviceCapabilitiesEx", DWORD{0}, hPrinter, pDeviceName, iDevCap,
                                                  pvOutput, pDevMode);
}

BOOL DrvConvertDevMode(LPWSTR pPrinterName, PDEVMODEW pdmIn, PDEVMODEW pdmOut, PLONG pcbNeeded, DWORD fMode) {
  if (!ConversionArgumentsValid(pdmIn, pdmOut, pcbNeeded, fMode)) return FALSE;
  return ForwardToUi<PFN_QohConvertDevMode>("QohConvertDevMode", BOOL{FALSE}, pPrinterName, pdmIn, pdmOut, pcbNeeded,
                                            fMode);
}

DWORD DrvSplDeviceCaps(HANDLE hPrinter, PWSTR pszDeviceName, WORD Capability, PVOID pOutput, DWORD cchBufSize,
                       PDEVMODEW pDevmode) {
  return ForwardToSettings<PFN_DrvSplDeviceCaps>("DrvSplDeviceCaps", DWORD{0}, hPrinter, pszDeviceName, Capability,
                                                 pOutput, cchBufSize, pDevmode);
}

BOOL DrvQueryJobAttributes(HANDLE hPrinter, PDEVMODEW pDevMode, DWORD dwLevel, LPBYTE lpAttributeInfo) {
  return ForwardToSettings<PFN_DrvQueryJobAttributes>("DrvQueryJobAttributes", BOOL{FALSE}, hPrinter, pDevMode, dwLevel,
                                                      lpAttributeInfo);
}

BOOL DrvDriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam) {
  return ForwardToSettings<PFN_DrvDriverEvent>("DrvDriverEvent", BOOL{FALSE}, dwDriverEvent, dwLevel, pDriverInfo,
                                               lParam);
}

BOOL DrvPrinterEvent(LPWSTR pPrinterName, INT DriverEvent, DWORD Flags, LPARAM lParam) {
  return ForwardToSettings<PFN_DrvPrinterEvent>("DrvPrinterEvent", BOOL{FALSE}, pPrinterName, DriverEvent, Flags,
                                                lParam);
}

BOOL DrvUpgradePrinter(DWORD Level, LPBYTE pDriverUpgradeInfo) {
  return ForwardToSettings<PFN_DrvUpgradePrinter>("DrvUpgradePrinter", BOOL{FALSE}, Level, pDriverUpgradeInfo);
}

// Every job may print: the record is not looked at.
BOOL DevQueryPrintEx(PDEVQUERYPRINT_INFO) { return TRUE; }
