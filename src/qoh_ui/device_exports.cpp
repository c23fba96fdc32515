// The device-level calls that the user-interface DLL does the work of, and the spooler's print question.

#include "base/winerror.h"
#include "devmode_conversion_checks.h"
#include "spooler/winddiui.h"
#include "ui_dll_calls.h"

DLLEXPORT DWORD DrvDeviceCapabilities(HANDLE hPrinter, PWSTR pDeviceName, WORD iDevCap, PVOID pvOutput,
                                      PDEVMODEW pDevMode) {
  DWORD answer = 0;
  ui_dll::Call<ui_dll::DeviceCapabilitiesFn>("DrvDeviceCapabilitiesEx", [&](auto call) {
    answer = call(hPrinter, pDeviceName, iDevCap, pvOutput, pDevMode);
  });
  return answer;
}

DLLEXPORT DWORD DrvSplDeviceCaps(HANDLE hPrinter, PWSTR pszDeviceName, WORD Capability, PVOID pOutput,
                                 DWORD cchBufSize, PDEVMODEW pDevmode) {
  DWORD answer = 0;
  // The user-interface DLL answers -1 for an unknown capability, which the spooler sees as GDI_ERROR.
  ui_dll::Call<ui_dll::SplDeviceCapsFn>("DrvSplDeviceCapsEx", [&](auto call) {
    answer = static_cast<DWORD>(call(hPrinter, pszDeviceName, Capability, static_cast<WCHAR*>(pOutput),
                                     static_cast<LONG>(cchBufSize), pDevmode));
  });
  return answer;
}

DLLEXPORT BOOL DrvConvertDevMode(LPWSTR pPrinterName, PDEVMODEW pdmIn, PDEVMODEW pdmOut, PLONG pcbNeeded,
                                 DWORD fMode) {
  if (!ConversionArgumentsValid(pdmIn, pdmOut, pcbNeeded, fMode)) return FALSE;
  BOOL answer = FALSE;
  ui_dll::Call<ui_dll::ConvertDevModeFn>("QohConvertDevMode", [&](auto call) {
    answer = call(pPrinterName, pdmIn, pdmOut, pcbNeeded, fMode);
  });
  return answer;
}

// The fourth value is only traced by the user-interface DLL; it is not handed on.
DLLEXPORT BOOL DrvPrinterEvent(LPWSTR pPrinterName, INT DriverEvent, DWORD Flags, LPARAM) {
  BOOL answer = FALSE;
  ui_dll::Call<ui_dll::PrinterEventFn>("DrvPrtEvent", [&](auto call) {
    answer = call(pPrinterName, DriverEvent, Flags, 0);
  });
  return answer;
}

// The record is the spooler's DRIVER_UPGRADE_INFO_1W at level 1; the user-interface DLL checks the level.
DLLEXPORT BOOL DrvUpgradePrinter(DWORD Level, LPBYTE pDriverUpgradeInfo) {
  BOOL answer = FALSE;
  const bool called = ui_dll::Call<ui_dll::UpgradePrinterFn>("DrvUpgradePrinter", [&](auto call) {
    answer = call(Level, reinterpret_cast<DRIVER_UPGRADE_INFO_1W*>(pDriverUpgradeInfo));
  });
  if (!called && GetLastError() == ERROR_PROC_NOT_FOUND) SetLastError(ERROR_INVALID_DATA);
  return answer;
}

DLLEXPORT BOOL DevQueryPrintEx(PDEVQUERYPRINT_INFO pDQPInfo) {
  if (pDQPInfo) pDQPInfo->cchNeeded = 0;
  return TRUE;
}
