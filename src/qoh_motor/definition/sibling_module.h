#pragma once
// Calls into the sibling modules of the driver (the user-interface DLL, the accounting DLL): each call
// loads the module by file name from the folder of the module that asks, looks the export up by name,
// calls it once and releases the module. The device-settings DLL compiles this same code.

#include "base/modules.h"

// The path of a sibling module: the driver's folder, "jivfyk" and the suffix ("mui.dll", "xml.dll").
inline constexpr int kSiblingPathChars = 300;
int BuildSiblingPath(char16_t* path, const char16_t* suffix, bool device_settings_module);

// One call of an export of a sibling module ("mui.dll", "xml.dll"): the module is loaded for the call and
// released right after; `use` receives the function and must not keep it. False, with nothing called, when
// the path, the module or the export is missing. The sibling is looked for beside the graphics DLL, or beside
// the device-settings module when asked.
template <class Function, class Use>
bool WithSiblingExport(const char16_t* suffix, const char* export_name, Use&& use,
                       bool device_settings_module = false) {
  char16_t path[kSiblingPathChars];
  if (!BuildSiblingPath(path, suffix, device_settings_module)) return false;
  HMODULE module = LoadLibraryW(path);
  if (!module) return false;
  auto function = reinterpret_cast<Function>(GetProcAddress(module, export_name));
  if (function) use(function);
  FreeLibrary(module);
  return function != nullptr;
}
