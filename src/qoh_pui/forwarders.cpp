// The exports that only hand the call on: the device-level calls to jivfyksui.dll, the device
// capabilities and the DEVMODE conversion to jivfykmui.dll, each with its arguments unchanged.

#include "devmode_conversion_checks.h"
#include "pui_exports.h"
#include "sibling_modules.h"

DWORD DrvDeviceCapabilities(HANDLE hPrinter, PWSTR pDeviceName, WORD iDevCap, PVOID pvOutput, PDEVMODEW pDevMode) {
  DWORD result = 0;
  WithUiExport<PFN_DrvDeviceCapabilitiesEx>("DrvDeviceCapabilitiesEx", [&](PFN_DrvDeviceCapabilitiesEx function) {
    result = function(hPrinter, pDeviceName, iDevCap, pvOutput, pDevMode);
  });
  return result;
}

BOOL DrvConvertDevMode(LPWSTR pPrinterName, PDEVMODEW pdmIn, PDEVMODEW pdmOut, PLONG pcbNeeded, DWORD fMode) {
  if (!ConversionArgumentsValid(pdmIn, pdmOut, pcbNeeded, fMode)) return FALSE;
  BOOL result = FALSE;
  WithUiExport<PFN_QohConvertDevMode>("QohConvertDevMode", [&](PFN_QohConvertDevMode function) {
    result = function(pPrinterName, pdmIn, pdmOut, pcbNeeded, fMode);
  });
  return result;
}

DWORD DrvSplDeviceCaps(HANDLE hPrinter, PWSTR pszDeviceName, WORD Capability, PVOID pOutput, DWORD cchBufSize,
                       PDEVMODEW pDevmode) {
  DWORD result = 0;
  WithSettingsExport<PFN_DrvSplDeviceCaps>("DrvSplDeviceCaps", [&](PFN_DrvSplDeviceCaps function) {
    result = function(hPrinter, pszDeviceName, Capability, pOutput, cchBufSize, pDevmode);
  });
  return result;
}

BOOL DrvQueryJobAttributes(HANDLE hPrinter, PDEVMODEW pDevMode, DWORD dwLevel, LPBYTE lpAttributeInfo) {
  BOOL result = FALSE;
  WithSettingsExport<PFN_DrvQueryJobAttributes>("DrvQueryJobAttributes", [&](PFN_DrvQueryJobAttributes function) {
    result = function(hPrinter, pDevMode, dwLevel, lpAttributeInfo);
  });
  return result;
}

BOOL DrvDriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam) {
  BOOL result = FALSE;
  WithSettingsExport<PFN_DrvDriverEvent>("DrvDriverEvent", [&](PFN_DrvDriverEvent function) {
    result = function(dwDriverEvent, dwLevel, pDriverInfo, lParam);
  });
  return result;
}

BOOL DrvPrinterEvent(LPWSTR pPrinterName, INT DriverEvent, DWORD Flags, LPARAM lParam) {
  BOOL result = FALSE;
  WithSettingsExport<PFN_DrvPrinterEvent>("DrvPrinterEvent", [&](PFN_DrvPrinterEvent function) {
    result = function(pPrinterName, DriverEvent, Flags, lParam);
  });
  return result;
}

BOOL DrvUpgradePrinter(DWORD Level, LPBYTE pDriverUpgradeInfo) {
  BOOL result = FALSE;
  WithSettingsExport<PFN_DrvUpgradePrinter>("DrvUpgradePrinter", [&](PFN_DrvUpgradePrinter function) {
    result = function(Level, pDriverUpgradeInfo);
  });
  return result;
}

// Every job may print: the record is not looked at.
BOOL DevQueryPrintEx(PDEVQUERYPRINT_INFO) { return TRUE; }
