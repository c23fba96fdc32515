#include "page_help.h"

#include <algorithm>
#include <iterator>

#include "base/modules.h"
#include "device_settings_ids.h"
#include "registry/registry.h"
#include "ui/htmlhelp.h"

namespace {

struct HelpTopicRow {
  int control;
  const char16_t* topic;
};

constexpr HelpTopicRow kHelpTopics[] = {
    {IDC_CONNECT, u"M026306"},
    {IDC_HOST_NAME, u"M026307"},
    {IDC_CONFIGURATION_GROUP, u"M064172"},
    {IDC_CONFIGURATION_TEXT, u"M064172"},
    {IDC_MODIFY, u"M064172"},
};

const HelpTopicRow* FindRow(int control) {
  const auto* row = std::find_if(std::begin(kHelpTopics), std::end(kHelpTopics),
                                 [control](const HelpTopicRow& r) { return r.control == control; });
  return row == std::end(kHelpTopics) ? nullptr : row;
}

constexpr char16_t kHelpControlKey[] = u"CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32";
constexpr DWORD kControlPathChars = 260;

// The help control as its class registration names it, else by its module name.
HMODULE LoadHelpControl() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, kHelpControlKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
    WCHAR path[kControlPathChars] = {};
    DWORD bytes = sizeof path - sizeof(WCHAR);
    DWORD type = 0;
    const bool read = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(path), &bytes) ==
                          ERROR_SUCCESS && type == REG_SZ;
    RegCloseKey(key);
    if (read) {
      if (const HMODULE module = LoadLibraryW(path)) return module;
    }
  }
  return LoadLibraryW(u"hhctrl.ocx");
}

// Found once and kept for the life of the process; a failure is not retried.
HTMLHELPW_PROC HelpEntry() {
  static bool looked = false;
  static HTMLHELPW_PROC entry = nullptr;
  if (looked) return entry;
  looked = true;
  if (const HMODULE control = LoadHelpControl()) {
    entry = reinterpret_cast<HTMLHELPW_PROC>(
        GetProcAddress(control, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(HHCTRL_ORDINAL_HTMLHELPW))));
  }
  return entry;
}

}  // namespace

std::u16string_view FindHelpTopic(int control) {
  const HelpTopicRow* row = FindRow(control);
  return row ? row->topic : u"";
}

bool HasHelpTopic(int control) { return FindRow(control) != nullptr; }

std::u16string HelpTopicPath(const WCHAR* helpPath, std::u16string_view topic, std::u16string_view windowSuffix) {
  std::u16string path = helpPath;
  path += u"::/JVFYK_LA-";
  path += topic;
  path += u".htm";
  path += windowSuffix;
  return path;
}

HWND LoadHtmlHelp(HWND owner, LPCWSTR path, UINT command, DWORD_PTR data) {
  const HTMLHELPW_PROC entry = HelpEntry();
  return entry ? entry(owner, path, command, data) : nullptr;
}
