// The device settings page with the real user-interface DLL beside the module: its texts in the printer's
// language, the product and host, Connect by the model, the permission, and the features whose exports the
// user-interface DLL does not carry yet (description, Modify).

#include <gtest/gtest.h>

#include <string>

#include "device_settings_ids.h"
#include "sui_test_support.h"

namespace {

using sui_test::UiDll;
using winplat::ui::DialogSession;

class DeviceSettingsPageTest : public sui_test::SettingsDllTest {};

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
              EXPECT_EQ(utf8(page.text(IDC_CONFIGURATION_TEXT)), "") << "no description export yet";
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

TEST_F(DeviceSettingsPageTest, ModifyWithoutTheDialogExportOpensNothing) {
  InstallDriver(UiDll::Real);
  HANDLE printer = AddPrinter(u"Page Plotter 1");
  RunDeviceSheet(printer, 0, [](DialogSession& sheet) {
    DialogSession page = sheet.current_page();
    page.click(IDC_MODIFY);
    EXPECT_EQ(utf8(page.text(IDC_CONFIGURATION_TEXT)), "");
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
    EXPECT_EQ(utf8(page.text(IDC_HOST_NAME)), "plotter") << "from the port \"plotter:9100\"";
    EXPECT_EQ(utf8(page.text(IDC_CONFIGURATION_TEXT)), "");
    sheet.ok();
  });
}

}  // namespace
