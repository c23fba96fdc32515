// The HTML Help control found through its class registration, loaded by path, reached by ordinal 15.

#include <gtest/gtest.h>

#include <string>

#include "base/modules.h"
#include "registry/registry.h"
#include "ui/htmlhelp.h"
#include "ui_test_support.h"

namespace {

constexpr char16_t kHelpClassKey[] = u"CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32";

class HtmlHelpTest : public UiTest {
 protected:
  // Registers the control as the system's setup does: the module's full path as the key's default value.
  void register_control() {
    const std::u16string path = winplat::to_windows_path(winplat::testing::output_dir() / "hhctrl.ocx");
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, kHelpClassKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                             static_cast<DWORD>((path.size() + 1) * sizeof(WCHAR))),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
};

TEST_F(HtmlHelpTest, RegisteredControlRecordsTheTopicsAskedFor) {
  register_control();
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, kHelpClassKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  WCHAR path[MAX_PATH] = {};
  DWORD size = sizeof path;
  ASSERT_EQ(RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(path), &size), ERROR_SUCCESS);
  RegCloseKey(key);

  const HMODULE control = LoadLibraryA(winplat::to_cp1252(path).c_str());
  ASSERT_NE(control, nullptr) << utf8(path);
  const auto html_help = reinterpret_cast<HTMLHELPW_PROC>(
      GetProcAddress(control, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(HHCTRL_ORDINAL_HTMLHELPW))));
  ASSERT_NE(html_help, nullptr);
  html_help(nullptr, u"jivfyk.chm::/finishing.htm>second", HH_DISPLAY_TOPIC, 0);
  html_help(nullptr, u"jivfyk.chm", HH_HELP_CONTEXT, 4711);
  const auto by_name = reinterpret_cast<HTMLHELPA_PROC>(GetProcAddress(control, "HtmlHelpA"));
  ASSERT_NE(by_name, nullptr);
  by_name(nullptr, "jivfyk.chm::/index.htm", HH_DISPLAY_TOPIC, 0);
  FreeLibrary(control);

  const auto calls = driver().shell_calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].call, "HtmlHelpW");
  EXPECT_EQ(utf8(calls[0].file), "jivfyk.chm::/finishing.htm>second");
  EXPECT_EQ(utf8(calls[0].operation), "0");
  EXPECT_EQ(utf8(calls[1].operation), "15");
  EXPECT_EQ(calls[1].data, 4711u);
  EXPECT_EQ(utf8(calls[2].file), "jivfyk.chm::/index.htm");
}

}  // namespace
