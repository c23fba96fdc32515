#pragma once
// The exports of the user-interface DLL (jivfykmui.dll) that this module calls, each with the export's own
// signature (the recording stand-in checks them against the DLL's declarations). The DLL is bound by file
// name for each call, beside this module, and released right after.

#include <utility>

#include "base/devmode.h"
#include "base/wintypes.h"
#include "definition/sibling_module.h"
#include "spooler/winddiui.h"
#include "ui/winuser.h"

namespace ui_dll {

inline constexpr int kTextChars = 300;         // TranslateWin32Str, product text, help path
inline constexpr int kHostChars = 128;         // host names
inline constexpr int kDescriptionChars = 500;  // the configuration description

using DeviceCapabilitiesFn = DWORD (*)(HANDLE printer, LPCWSTR deviceName, WORD capability, void* output,
                                       const DEVMODEW* devMode);
using SplDeviceCapsFn = int (*)(HANDLE printer, LPCWSTR deviceName, WORD capability, WCHAR* output, LONG outputSize,
                                const DEVMODEW* devMode);
using ConvertDevModeFn = BOOL (*)(LPCWSTR printerName, const DEVMODEW* in, DEVMODEW* out, LONG* size, DWORD mode);
using PrinterEventFn = BOOL (*)(LPCWSTR printerName, int event, DWORD flags, LPARAM lParam);
using DriverEventFn = BOOL (*)(DWORD event, DWORD level, LPBYTE driverInfo, LPARAM lParam);
using UpgradePrinterFn = BOOL (*)(DWORD level, DRIVER_UPGRADE_INFO_1W* info);
using TranslateFn = int (*)(HANDLE printer, UINT textId, WCHAR text[kTextChars]);
using VersionAndProductFn = void (*)(HANDLE printer, WCHAR product[kTextChars], WCHAR host[kHostChars]);
using HelpPathFn = void (*)(HANDLE printer, WCHAR helpFile[kTextChars]);
using PrinterOptionsFn = void (*)(HANDLE printer, int* backchannel, int* finishers, int* colour, int* feeds);
using FinisherDescriptionFn = void (*)(HANDLE printer, int feeds, int finishers, WCHAR description[kDescriptionChars],
                                       unsigned languageIndex);
using ModifyFinishersFn = void (*)(HANDLE printer, int finishers, int colour, int feeds,
                                   WCHAR description[kDescriptionChars], LPCWSTR helpFile, unsigned languageIndex,
                                   HWND parent);
using PrinterConnectionFn = int (*)(int timeoutMs, int askForHost, WCHAR host[kHostChars], LPCWSTR callerToken,
                                    int languageIndex, HANDLE printer, HWND parent);

// Calls the export once with `use`; false, with nothing called, when the DLL or the export is missing.
template <class Function, class Use>
bool Call(const char* exportName, Use&& use) {
  return WithSiblingExport<Function>(u"mui.dll", exportName, std::forward<Use>(use), true);
}

}  // namespace ui_dll
