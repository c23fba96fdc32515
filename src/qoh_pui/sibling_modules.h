#pragma once
// How the printer interface DLL reaches its siblings in its own folder: the user-interface DLL is loaded
// for each call and released right after; the device-settings DLL is loaded the same way, except while a
// device property sheet keeps it.

#include "base/modules.h"
#include "sibling_exports.h"

inline constexpr int kModulePathChars = 300;

// The folder of the loaded "jivfykpui.dll" followed by `file_name`; 1, or 0 when the module or its file
// name cannot be had.
int BuildUiDllPath(WCHAR path[kModulePathChars], const WCHAR* file_name);

// The warning that a sibling module cannot be loaded: its path, with no owner.
void ShowLoadFailure(const WCHAR* path);

// Loads jivfyksui.dll into *module unless it holds a handle already; 1 when *module is loaded. A module
// that cannot be loaded is reported with ShowLoadFailure.
int LoadSettingsDll(HMODULE* module);

// How far one call of a jivfykmui.dll export got.
enum class UiCall { kNoPath, kNotLoaded, kNoExport, kCalled };

// One call of a jivfykmui.dll export: `use` receives the function and must not keep it. With `report`, a
// module that cannot be loaded is reported with ShowLoadFailure.
template <class Function, class Use>
UiCall WithUiExport(const char* export_name, Use&& use, bool report = false) {
  WCHAR path[kModulePathChars];
  if (!BuildUiDllPath(path, kUiDllName)) return UiCall::kNoPath;
  HMODULE module = LoadLibraryW(path);
  if (!module) {
    if (report) ShowLoadFailure(path);
    return UiCall::kNotLoaded;
  }
  auto function = reinterpret_cast<Function>(GetProcAddress(module, export_name));
  if (function) use(function);
  FreeLibrary(module);
  return function ? UiCall::kCalled : UiCall::kNoExport;
}

// One call of a jivfyksui.dll export, loaded for the call; false when the module or the export is missing.
template <class Function, class Use>
bool WithSettingsExport(const char* export_name, Use&& use) {
  HMODULE module = nullptr;
  if (!LoadSettingsDll(&module)) return false;
  auto function = reinterpret_cast<Function>(GetProcAddress(module, export_name));
  if (function) use(function);
  FreeLibrary(module);
  return function != nullptr;
}
