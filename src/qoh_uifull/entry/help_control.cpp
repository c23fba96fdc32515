#include "entry/help_control.h"

#include "base/modules.h"
#include "registry/registry.h"

namespace {

constexpr char16_t kHelpControlKey[] = u"CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32";
constexpr DWORD kControlPathChars = 260;

// What this module holds of the control: looked for once until released.
struct HeldHelpControl {
  bool looked = false;
  HMODULE module = nullptr;
  HTMLHELPW_PROC entry = nullptr;
};
HeldHelpControl g_helpControl;

// The control as its class registration names it, else by its module name.
HMODULE LoadHelpControl() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, kHelpControlKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
    WCHAR path[kControlPathChars] = {};
    DWORD bytes = sizeof path - sizeof(WCHAR);
    DWORD type = 0;
    const bool read = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(path), &bytes) ==
                          ERROR_SUCCESS &&
                      type == REG_SZ;
    RegCloseKey(key);
    if (read) {
      if (const HMODULE module = LoadLibraryW(path)) return module;
    }
  }
  return LoadLibraryW(u"hhctrl.ocx");
}

}  // namespace

HTMLHELPW_PROC HelpControlEntry() {
  if (g_helpControl.looked) return g_helpControl.entry;
  g_helpControl.looked = true;
  g_helpControl.module = LoadHelpControl();
  if (g_helpControl.module != nullptr) {
    g_helpControl.entry = reinterpret_cast<HTMLHELPW_PROC>(GetProcAddress(
        g_helpControl.module, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(HHCTRL_ORDINAL_HTMLHELPW))));
  }
  return g_helpControl.entry;
}

void ReleaseHelpControl() {
  if (g_helpControl.module != nullptr) FreeLibrary(g_helpControl.module);
  g_helpControl = {};
}
