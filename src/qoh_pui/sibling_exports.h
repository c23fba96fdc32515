#pragma once
// The exports of the two sibling modules that the printer interface DLL calls, by their signatures (the
// stand-in siblings of the tests check them against the user-interface DLL's declarations).

#include "base/sync.h"
#include "settings/page_geometry.h"
#include "spooler/winddiui.h"
#include "ui/compstui.h"

inline constexpr WCHAR kUiDllName[] = u"jivfykmui.dll";
inline constexpr WCHAR kSettingsDllName[] = u"jivfyksui.dll";

// jivfykmui.dll
using PFN_QohConvertDevMode = BOOL (*)(LPCWSTR printerName, const DEVMODEW* in, DEVMODEW* out, LONG* size,
                                       DWORD mode);
using PFN_QohConvertDevModeOut = BOOL (*)(const DEVMODEW* source, const DEVMODEW* in, DEVMODEW* out,
                                          int forceCopy);
using PFN_ValidDevModeWithoutConnect = int (*)(HANDLE printer, const DEVMODEW* in, DEVMODEW* out,
                                               PageGeometry* geometry);
using PFN_ShowRealPreferencies = int (*)(HANDLE printer, DEVMODEW* devmode, LPCWSTR title, CRITICAL_SECTION* lock,
                                         DWORD mode);
using PFN_DrvDeviceCapabilitiesEx = DWORD (*)(HANDLE printer, LPCWSTR deviceName, WORD capability, void* output,
                                              const DEVMODEW* devmode);

// jivfyksui.dll: the printer information block, allocated with LocalAlloc, or null.
using PFN_GetPrinterInfo = LPBYTE (*)(HANDLE printer, DWORD level);
