#pragma once
// The exports of the printer interface DLL, with the printer interface DLL contract's signatures.

#include "spooler/winddiui.h"
#include "ui/compstui.h"

DLLEXPORT LONG DrvDocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam);
DLLEXPORT LONG DrvDevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam);
DLLEXPORT BOOL DrvConvertDevMode(LPWSTR pPrinterName, PDEVMODEW pdmIn, PDEVMODEW pdmOut, PLONG pcbNeeded,
                                 DWORD fMode);
DLLEXPORT DWORD DrvDeviceCapabilities(HANDLE hPrinter, PWSTR pDeviceName, WORD iDevCap, PVOID pvOutput,
                                      PDEVMODEW pDevMode);
DLLEXPORT int DrvDocumentEvent(HANDLE hPrinter, HDC hdc, int iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut,
                               PVOID pvOut);
DLLEXPORT DWORD DrvSplDeviceCaps(HANDLE hPrinter, PWSTR pszDeviceName, WORD Capability, PVOID pOutput,
                                 DWORD cchBufSize, PDEVMODEW pDevmode);
DLLEXPORT BOOL DrvQueryJobAttributes(HANDLE hPrinter, PDEVMODEW pDevMode, DWORD dwLevel, LPBYTE lpAttributeInfo);
DLLEXPORT BOOL DrvDriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam);
DLLEXPORT BOOL DrvPrinterEvent(LPWSTR pPrinterName, INT DriverEvent, DWORD Flags, LPARAM lParam);
DLLEXPORT BOOL DrvUpgradePrinter(DWORD Level, LPBYTE pDriverUpgradeInfo);
DLLEXPORT BOOL DevQueryPrintEx(PDEVQUERYPRINT_INFO pDQPInfo);
DLLEXPORT BOOL WINAPI DtmpEntryFunc(HINSTANCE instance, DWORD reason, LPVOID reserved);
