#include "sibling_modules.h"

#include "base/strings.h"
#include "ui/winuser.h"

namespace {

constexpr WCHAR kOwnModuleName[] = u"jivfykpui.dll";
constexpr WCHAR kLoadFailureCaption[] = u"Driver cannot load one of its dlls.";

}  // namespace

int BuildUiDllPath(WCHAR path[kModulePathChars], const WCHAR* file_name) {
  HMODULE own = GetModuleHandleW(kOwnModuleName);
  if (!own) return 0;
  const DWORD length = GetModuleFileNameW(own, path, kModulePathChars);
  const int name_length = lstrlenW(kOwnModuleName);
  if (length == 0 || length >= static_cast<DWORD>(kModulePathChars) || length < static_cast<DWORD>(name_length)) {
    return 0;
  }
  const int folder_length = static_cast<int>(length) - name_length;
  if (folder_length + lstrlenW(file_name) >= kModulePathChars) return 0;
  lstrcpynW(path + folder_length, file_name, kModulePathChars - folder_length);
  return 1;
}

void ShowLoadFailure(const WCHAR* path) { MessageBoxW(nullptr, path, kLoadFailureCaption, MB_OK | MB_ICONWARNING); }

int LoadSettingsDll(HMODULE* module) {
  if (*module) return 1;
  WCHAR path[kModulePathChars];
  if (!BuildUiDllPath(path, kSettingsDllName)) return 0;
  *module = LoadLibraryW(path);
  if (*module) return 1;
  ShowLoadFailure(path);
  return 0;
}
