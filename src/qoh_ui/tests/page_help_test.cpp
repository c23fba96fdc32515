// Context help of the device settings page through the HTML Help control: the page's topic for the Help
// button, each control's topic for F1 and the context menu, nothing for a control without a topic.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device_settings_ids.h"
#include "registry/registry.h"
#include "sui_test_support.h"

namespace {

using sui_test::UiDll;
using winplat::ui::DialogSession;

class PageHelpTest : public sui_test::SettingsDllTest {
 protected:
  // The help control registered by its class, as the system's setup registers it.
  void RegisterHelpControl() {
    const std::u16string path = sui_test::WindowsPath(winplat::testing::output_dir() / "hhctrl.ocx");
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32", 0,
                              nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                             static_cast<DWORD>((path.size() + 1) * sizeof(WCHAR))),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  // The help file the user-interface DLL names for the printer.
  std::string HelpPath(HANDLE printer) const {
    const HMODULE ui = LoadLibraryW((DriverFolder() + u"jivfykmui.dll").c_str());
    EXPECT_NE(ui, nullptr);
    WCHAR path[300] = {};
    if (const auto get = reinterpret_cast<void (*)(HANDLE, WCHAR*)>(GetProcAddress(ui, "GetHelpPath"))) {
      get(printer, path);
    }
    FreeLibrary(ui);
    return utf8(path);
  }

  std::vector<std::string> HelpFiles() const {
    std::vector<std::string> files;
    for (const auto& call : driver().shell_calls()) {
      EXPECT_EQ(call.call, "HtmlHelpW");
      EXPECT_EQ(utf8(call.operation), "0") << "HH_DISPLAY_TOPIC";
      files.push_back(utf8(call.file));
    }
    return files;
  }
};

TEST_F(PageHelpTest, HelpButtonF1AndContextMenuOpenTheirTopics) {
  RegisterHelpControl();
  InstallDriver(UiDll::Real);
  HANDLE printer = AddPrinter(u"Help Plotter 1");
  const std::string help = HelpPath(printer);
  ASSERT_FALSE(help.empty());
  RunDeviceSheet(printer, 0, [](DialogSession& sheet) {
    DialogSession page = sheet.current_page();
    NMHDR notice{sheet.handle(), 0, PSN_HELP};
    SendMessageW(page.handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
    page.help(IDC_CONNECT);
    page.help(IDC_HOST_NAME);
    page.help(IDC_PRODUCT_TEXT);  // no topic
    SendMessageW(page.handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(page.item(IDC_MODIFY)), 0);
    SendMessageW(page.handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(page.item(IDC_CONFIGURATION_TEXT)), 0);
    SendMessageW(page.handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(page.item(IDC_PRINTER_ICON)), 0);
    sheet.ok();
  });
  const std::vector<std::string> expected = {
      help + "::/JVFYK_LA-M026338.htm", help + "::/JVFYK_LA-M026306.htm>second",
      help + "::/JVFYK_LA-M026307.htm>second", help + "::/JVFYK_LA-M064172.htm>second",
      help + "::/JVFYK_LA-M064172.htm>second"};
  EXPECT_EQ(HelpFiles(), expected);
}

TEST_F(PageHelpTest, UnregisteredControlIsLoadedByItsModuleName) {
  const auto system = winplat::map_path(winplat::system_folder());
  ASSERT_TRUE(system);
  std::filesystem::create_directories(*system);
  std::filesystem::copy_file(winplat::testing::output_dir() / "hhctrl.ocx", *system / "hhctrl.ocx");
  InstallDriver(UiDll::Full);
  HANDLE printer = AddPrinter(u"Help Plotter 1", u"alpha");
  RunDeviceSheet(printer, 0, [](DialogSession& sheet) {
    sheet.current_page().help(IDC_MODIFY);
    sheet.ok();
  });
  EXPECT_EQ(HelpFiles(), (std::vector<std::string>{"C:\\help\\alpha.chm::/JVFYK_LA-M064172.htm>second"}));
}

TEST_F(PageHelpTest, WithoutTheControlHelpDoesNothing) {
  // The module lets go of the control at its unload: an earlier test's control is gone.
  ASSERT_EQ(GetModuleHandleW(u"hhctrl.ocx"), nullptr);
  InstallDriver(UiDll::Full);
  HANDLE printer = AddPrinter(u"Help Plotter 1", u"alpha");
  RunDeviceSheet(printer, 0, [](DialogSession& sheet) {
    DialogSession page = sheet.current_page();
    page.help(IDC_MODIFY);
    page.help(IDC_CONNECT);
    EXPECT_FALSE(page.ended());
    sheet.ok();
  });
  EXPECT_TRUE(HelpFiles().empty());
}

}  // namespace
