// The device settings page with the real user-interface DLL beside the module: its texts in the printer's
// language, the product and host, the printer's description, Connect by the model with the printer-name
// prompt, the permission, and Modify with the printer configuration dialog.

#include <gtest/gtest.h>

#include <string>

#include "device_settings_ids.h"
#include "sui_test_support.h"

namespace {

using sui_test::UiDll;
using winplat::ui::DialogSession;

// The description of the colour model's configuration as it is first stored: its feeds only (the model
// carries no external finishers and its job information travels in the DEVMODE).
constexpr char kFirstDescription[] = "\n  Feed definition:\n\t2 roll(s) - 1 tray(s)";

// The printer-name prompt's ids (template 3221).
constexpr int kPrinterNameLabel = 3222;
constexpr int kPrinterNameEdit = 3223;
// The configuration dialog's feed list and lock box.
constexpr int kFeedList = 3345;

class DeviceSettingsPageTest : public sui_test::SettingsDllTest {
 protected:
  // The options are the administrator's: the configuration dialog lets them be changed.
  static void LockOptions(HANDLE printer) {
    DWORD word = 0x10000;
    ASSERT_EQ(SetPrinterDataW(printer, const_cast<WCHAR*>(u"BC7E9"), REG_BINARY, reinterpret_cast<LPBYTE>(&word), 4),
              static_cast<DWORD>(ERROR_SUCCESS));
  }
};

TEST_F(DeviceSettingsPageTest, TextsProductAndHostComeFromTheUserInterfaceDll) {
  InstallDriver(UiDll::Real);
  HANDLE printer = AddPrinter(u"Page Plotter 1", u"plotter-a.example");
  std::string rendering;
  EXPECT_EQ(RunDeviceSheet(printer, 0, [&](DialogSession& sheet) {
              rendering = sheet.render();
              DialogSession page = sheet.current_page();
              EXPECT_EQ(utf8(page.text(IDC_HOST_GROUP)), "Printer hostname");
              EXPECT_EQ(utf8(page.text(IDC_CONNECT)), "Connect");
              EXPECT_EQ(utf8(page.text(IDC_MODIFY)), "Modify");
              EXPECT_EQ(utf8(page.text(IDC_CONFIGURATION_GROUP)), "Printer configuration");
              EXPECT_EQ(utf8(page.text(IDC_PRODUCT_TEXT)), "Jiv FYK Printer Driver 5.2.0.17");
              EXPECT_EQ(utf8(page.text(IDC_HOST_NAME)), "plotter-a.example");
              EXPECT_EQ(utf8(page.text(IDC_CONFIGURATION_TEXT)), kFirstDescription);
              EXPECT_TRUE(page.enabled(IDC_CONNECT)) << "the model offers a printer query";
              sheet.ok();
            }),
            CPSUI_OK);
  EXPECT_NE(rendering.find("\"Device settings\""), std::string::npos) << rendering;
}

TEST_F(DeviceSettingsPageTest, HostTextOfThePrinterLanguageWhenNoneIsStored) {
  InstallDriver(UiDll::Real);
  HANDLE printer = AddPrinter(u"Page Plotter 1");
  RunDeviceSheet(printer, 0, [](DialogSession& sheet) {
    EXPECT_EQ(utf8(sheet.current_page().text(IDC_HOST_NAME)), "unknown");
    sheet.cancel();
  });
}

TEST_F(DeviceSettingsPageTest, ConnectOnlyWhenTheModelOffersAPrinterQuery) {
  InstallDriver(UiDll::Real, "older_model.def");
  HANDLE printer = AddPrinter(u"Old Plotter 1");
  RunDeviceSheet(printer, 0, [](DialogSession& sheet) {
    DialogSession page = sheet.current_page();
    EXPECT_FALSE(page.enabled(IDC_CONNECT));
    EXPECT_TRUE(page.enabled(IDC_MODIFY));
    sheet.ok();
  });
}

TEST_F(DeviceSettingsPageTest, WithoutPermissionTheSixControlsAreDisabled) {
  InstallDriver(UiDll::Real);
  HANDLE printer = AddPrinter(u"Page Plotter 1");
  RunDeviceSheet(printer, DPS_NOPERMISSION, [](DialogSession& sheet) {
    DialogSession page = sheet.current_page();
    for (int control : {IDC_CONNECT, IDC_HOST_NAME, IDC_HOST_GROUP, IDC_CONFIGURATION_GROUP, IDC_CONFIGURATION_TEXT,
                        IDC_MODIFY}) {
      EXPECT_FALSE(page.enabled(control)) << control;
    }
    EXPECT_TRUE(page.enabled(IDC_PRODUCT_TEXT));
    sheet.ok();
  });
  // The next sheet with permission has them again.
  RunDeviceSheet(printer, 0, [](DialogSession& sheet) {
    EXPECT_TRUE(sheet.current_page().enabled(IDC_MODIFY));
    sheet.ok();
  });
}

// Modify opens the configuration dialog of the model; the description follows what OK stored, and after
// Cancel it is composed afresh from the unchanged configuration.
TEST_F(DeviceSettingsPageTest, ModifyOpensTheConfigurationDialogAndRefreshesTheDescription) {
  InstallDriver(UiDll::Real);
  HANDLE printer = AddPrinter(u"Page Plotter 1");
  LockOptions(printer);
  RunDeviceSheet(printer, 0, [](DialogSession& sheet) {
    DialogSession page = sheet.current_page();
    const std::string before = utf8(page.text(IDC_CONFIGURATION_TEXT));
    driver().expect_dialog([](DialogSession& dialog) {
      EXPECT_EQ(utf8(dialog.caption()), "Modify the printer configuration");
      dialog.choose(kFeedList, 0);
      dialog.cancel();
    });
    page.click(IDC_MODIFY);
    EXPECT_EQ(utf8(page.text(IDC_CONFIGURATION_TEXT)), before);
    driver().expect_dialog([](DialogSession& dialog) {
      dialog.choose(kFeedList, 0);
      dialog.ok();
    });
    page.click(IDC_MODIFY);
    const std::string after = utf8(page.text(IDC_CONFIGURATION_TEXT));
    EXPECT_NE(after, before);
    EXPECT_NE(after.find("2 tray(s)"), std::string::npos) << after;
    EXPECT_FALSE(page.ended());
    sheet.ok();
  });
  EXPECT_TRUE(driver().message_boxes().empty());
}

// The user-interface DLL accepts the module's caller token: it starts from the port's host (no host is
// stored), finds no printer there and hands back the host it used.
TEST_F(DeviceSettingsPageTest, ConnectShowsTheHostTheConnectionUsed) {
  InstallDriver(UiDll::Real);
  HANDLE printer = AddPrinter(u"Page Plotter 1");
  RunDeviceSheet(printer, 0, [](DialogSession& sheet) {
    DialogSession page = sheet.current_page();
    EXPECT_EQ(utf8(page.text(IDC_HOST_NAME)), "unknown");
    // The prompt offers the port's host.
    driver().expect_dialog([](DialogSession& prompt) {
      EXPECT_EQ(utf8(prompt.caption()), "Connect");
      EXPECT_EQ(utf8(prompt.text(kPrinterNameLabel)), "Host name or IP address of the printer controller:");
      EXPECT_EQ(utf8(prompt.text(kPrinterNameEdit)), "plotter");
      prompt.type(kPrinterNameEdit, u"  plotter  ");
      prompt.ok();
    });
    // The driver ships neither the backchannel component nor the accounting DLL: the query reports each, and
    // its failure, in the user-interface DLL's error dialog.
    for (const char* caption : {"Jiv FYK - Error loading a component", "Jiv FYK - Error communicating with the printer",
                                "Jiv FYK - Error loading a component"}) {
      driver().expect_dialog([caption](DialogSession& error) {
        EXPECT_EQ(utf8(error.caption()), caption);
        error.ok();
      });
    }
    page.click(IDC_CONNECT);
    EXPECT_EQ(utf8(page.text(IDC_HOST_NAME)), "plotter") << "the name as entered, without its blanks";
    EXPECT_EQ(utf8(page.text(IDC_CONFIGURATION_TEXT)), kFirstDescription);
    sheet.ok();
  });
}

// A name of blanks is refused and the prompt stays; Cancel ends the connection before it starts.
TEST_F(DeviceSettingsPageTest, ConnectRefusesABlankNameAndCancelConnectsNothing) {
  InstallDriver(UiDll::Real);
  HANDLE printer = AddPrinter(u"Page Plotter 1");
  RunDeviceSheet(printer, 0, [](DialogSession& sheet) {
    DialogSession page = sheet.current_page();
    driver().expect_message_box(IDOK);
    driver().expect_dialog([](DialogSession& prompt) {
      prompt.type(kPrinterNameEdit, u"    ");
      prompt.ok();
      EXPECT_FALSE(prompt.ended());
      prompt.cancel();
    });
    page.click(IDC_CONNECT);
    EXPECT_EQ(utf8(page.text(IDC_HOST_NAME)), "unknown");
    sheet.ok();
  });
  const auto boxes = driver().message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(utf8(boxes[0].text), "Please enter a printer name");
  EXPECT_EQ(utf8(boxes[0].caption), "Error");
}

}  // namespace
