// Connect, Modify and the description of the device settings page against a recording stand-in of the
// user-interface DLL, and two sheets of one process that each keep their own page state.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "base/memory.h"
#include "device_settings_ids.h"
#include "entry/connection_caller_token.h"
#include "sui_test_support.h"

namespace {

using sui_test::UiDll;
using winplat::ui::DialogSession;

// Converted once, because every expected connection line contains it.
const std::string kToken = winplat::to_utf8(kConnectionCallerToken);

std::string ConnectionLine(const std::string& printer) {
  return "DoPrinterConnection timeout=10000 ask=1 token=" + kToken + " language=7 printer=" + printer +
         " parent=page";
}

class PageActionsTest : public sui_test::SettingsDllTest {
 protected:
  // Clears the log after installing, so a test sees only the calls its sheet causes.
  HANDLE Install(UiDll ui, const std::u16string& host = u"alpha") {
    InstallDriver(ui);
    HANDLE printer = AddPrinter(u"Action Plotter 1", host);
    TakeCalls();
    return printer;
  }
};

TEST_F(PageActionsTest, DescriptionOfTheModelsOptionsInThePageLanguage) {
  HANDLE printer = Install(UiDll::Full);
  RunDeviceSheet(printer, 0, [](DialogSession& sheet) {
    EXPECT_EQ(utf8(sheet.current_page().text(IDC_CONFIGURATION_TEXT)), "Description of alpha");
    EXPECT_EQ(utf8(sheet.current_page().text(IDC_PRODUCT_TEXT)), "Stand-in product 1.0");
    sheet.ok();
  });
  // The description is fetched once when the page opens, for the stored host alpha.
  EXPECT_EQ(TakeCalls("GetFinisherDescr"),
            (std::vector<std::string>{"GetFinisherDescr printer=alpha feeds=2 finishers=3 language=7"}));
}

TEST_F(PageActionsTest, ConnectResultDecidesHostTextAndDescription) {
  struct Case {
    const char* script;
    const char* hostText;
    const char* description;
  };
  // Read from the table: result 0 takes the new host and fetches the description again, 1 takes
  // the host but keeps the description, 2 and 8 change neither, and "-" shows "unknown".
  const Case cases[] = {
      {"0 plotter7", "plotter7", "Description of beta"},
      {"1 plotter8", "plotter8", "Description of alpha"},
      {"1 -", "unknown", "Description of alpha"},
      {"0 -", "unknown", "Description of beta"},
      {"2 plotter9", "alpha", "Description of alpha"},
      {"8 plotter9", "alpha", "Description of alpha"},
  };
  HANDLE printer = Install(UiDll::Full);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Each case changes the stored host to beta, so it is set back to alpha first.
    SetText(printer, u"DF5A4", u"alpha");
    ScriptConnection(c.script);
    RunDeviceSheet(printer, 0, [&](DialogSession& sheet) {
      DialogSession page = sheet.current_page();
      // The description is fetched afresh after a successful connection: a changed host shows.
      SetText(printer, u"DF5A4", u"beta");
      // Clears the calls of opening the page, so only the click's connection line stays; it names
      // beta, the host stored at click time.
      TakeCalls();
      page.click(IDC_CONNECT);
      EXPECT_EQ(utf8(page.text(IDC_HOST_NAME)), c.hostText);
      EXPECT_EQ(utf8(page.text(IDC_CONFIGURATION_TEXT)), c.description);
      sheet.ok();
    });
    EXPECT_EQ(TakeCalls("DoPrinterConnection"), (std::vector<std::string>{ConnectionLine("beta")}));
  }
}

TEST_F(PageActionsTest, SecondConnectWhileOneRunsIsDropped) {
  HANDLE printer = Install(UiDll::Full);
  // The "reenter" script clicks Connect again while the connection runs; only one connection may
  // be logged.
  ScriptConnection("0 plotter7 reenter");
  RunDeviceSheet(printer, 0, [&](DialogSession& sheet) {
    DialogSession page = sheet.current_page();
    page.click(IDC_CONNECT);
    EXPECT_EQ(TakeCalls("DoPrinterConnection").size(), 1u) << "the click during the connection was dropped";
    page.click(IDC_CONNECT);
    EXPECT_EQ(TakeCalls("DoPrinterConnection").size(), 1u) << "the guard was left";
    sheet.ok();
  });
}

TEST_F(PageActionsTest, MissingConnectionExportCountsAsDone) {
  // Lean lacks DoPrinterConnection; Connect then keeps the page's host text but fetches the
  // description afresh, as result 0 does.
  HANDLE printer = Install(UiDll::Lean);
  RunDeviceSheet(printer, 0, [&](DialogSession& sheet) {
    DialogSession page = sheet.current_page();
    SetText(printer, u"DF5A4", u"beta");
    page.click(IDC_CONNECT);
    EXPECT_EQ(utf8(page.text(IDC_HOST_NAME)), "alpha") << "the host name the page had";
    EXPECT_EQ(utf8(page.text(IDC_CONFIGURATION_TEXT)), "Description of beta");
    sheet.ok();
  });
}

TEST_F(PageActionsTest, ModifyHandsTheModelHelpAndLanguageToTheDialog) {
  HANDLE printer = Install(UiDll::Full);
  RunDeviceSheet(printer, 0, [&](DialogSession& sheet) {
    DialogSession page = sheet.current_page();
    page.click(IDC_MODIFY);
    EXPECT_EQ(utf8(page.text(IDC_CONFIGURATION_TEXT)), "Modified by the dialog");
    sheet.ok();
  });
  EXPECT_EQ(TakeCalls("ModifyFinishers"),
            (std::vector<std::string>{"ModifyFinishers printer=alpha finishers=3 colour=1 feeds=2 "
                                      "help=C:\\help\\alpha.chm language=7 parent=page"}));
}

TEST_F(PageActionsTest, CancelRereadsThePrinterAndApplySavesNothing) {
  HANDLE printer = Install(UiDll::Full);
  RunDeviceSheet(printer, 0, [&](DialogSession& sheet) {
    // Opening the page reads the version and product once.
    EXPECT_EQ(TakeCalls("GetVersionAndProduct").size(), 1u);
    sheet.cancel();
  });
  // Cancel resets the page, which reads the texts a second time.
  EXPECT_EQ(TakeCalls("GetVersionAndProduct").size(), 1u) << "the texts are read again on reset";
  RunDeviceSheet(printer, 0, [&](DialogSession& sheet) {
    // Drops the calls of opening the page, so any call after ok comes from apply.
    TakeCalls();
    sheet.ok();
  });
  EXPECT_TRUE(TakeCalls().empty()) << "apply asks the user-interface DLL nothing";
}

// The page state a sheet keeps in its window's properties.
struct SheetProperties {
  HANDLE parent = nullptr;
  HANDLE printer = nullptr;
  int language = -1;
  std::string help;
  std::string host;
};

// Reads what the sheet stored in its window properties; an absent property leaves the default: -1
// or an empty string.
SheetProperties PropertiesOf(HWND sheet) {
  SheetProperties properties;
  properties.parent = GetPropW(sheet, u"DeviceParent");
  properties.printer = GetPropW(sheet, u"DevHandle");
  if (HANDLE block = GetPropW(sheet, u"DevLanguage")) {
    // The language is a block of 4 bytes holding one int.
    EXPECT_EQ(GlobalSize(block), 4u);
    properties.language = *static_cast<const int*>(GlobalLock(block));
    GlobalUnlock(block);
  }
  // Help and host are text blocks of 600 and 256 bytes, that is 300 and 128 WCHARs.
  for (auto [name, size, text] : {std::tuple{u"DevHelp", 600u, &properties.help},
                                  std::tuple{u"DevHostName", 256u, &properties.host}}) {
    if (HANDLE block = GetPropW(sheet, name)) {
      EXPECT_EQ(GlobalSize(block), size);
      *text = utf8(static_cast<const WCHAR*>(GlobalLock(block)));
      GlobalUnlock(block);
    }
  }
  return properties;
}

TEST_F(PageActionsTest, TwoSheetsKeepTheirOwnPageState) {
  HANDLE first = Install(UiDll::Full, u"alpha");
  HANDLE second = AddPrinter(u"Action Plotter 2", u"beta");
  const auto sheets = Export<PFNPROPSHEETUI>("DrvDevicePropertySheets");
  ASSERT_NE(sheets, nullptr);
  // One scripted connection with result 0 and host gamma, used by the single Connect on page one.
  ScriptConnection("0 gamma");
  RunDeviceSheet(first, 0, [&](DialogSession& sheetOne) {
    DialogSession pageOne = sheetOne.current_page();
    const SheetProperties one = PropertiesOf(sheetOne.handle());
    EXPECT_EQ(one.parent, reinterpret_cast<HANDLE>(sheetOne.handle()));
    EXPECT_EQ(one.printer, first);
    EXPECT_EQ(one.language, 7);
    EXPECT_EQ(one.help, "C:\\help\\alpha.chm");
    EXPECT_EQ(one.host, "alpha");

    // Queued before the nested call below, so this script drives the second sheet while the first
    // stays open.
    driver().expect_dialog([&](DialogSession& sheetTwo) {
      DialogSession pageTwo = sheetTwo.current_page();
      EXPECT_EQ(PropertiesOf(sheetTwo.handle()).printer, second);
      EXPECT_EQ(PropertiesOf(sheetTwo.handle()).host, "beta");
      TakeCalls();
      // Clicks on both pages are interleaved; each Modify must use its own sheet's printer and
      // help file.
      pageOne.click(IDC_MODIFY);
      pageTwo.click(IDC_MODIFY);
      pageOne.click(IDC_CONNECT);
      EXPECT_EQ(TakeCalls("ModifyFinishers"),
                (std::vector<std::string>{
                    "ModifyFinishers printer=alpha finishers=3 colour=1 feeds=2 help=C:\\help\\alpha.chm "
                    "language=7 parent=page",
                    "ModifyFinishers printer=beta finishers=3 colour=1 feeds=2 help=C:\\help\\beta.chm "
                    "language=7 parent=page"}));
      // The connection on page one changed only the first sheet's host.
      EXPECT_EQ(PropertiesOf(sheetOne.handle()).host, "gamma") << "the connection's host, kept by its sheet";
      EXPECT_EQ(PropertiesOf(sheetTwo.handle()).host, "beta");
      sheetTwo.ok();
    });
    // Opens the second printer's sheet from inside the first sheet's script; the call returns once
    // the second script presses ok.
    DEVICEPROPERTYHEADER header{sizeof(DEVICEPROPERTYHEADER), 0, second, nullptr};
    DWORD result = 0;
    EXPECT_EQ(CommonPropertySheetUIW(nullptr, sheets, reinterpret_cast<LPARAM>(&header), &result), CPSUI_OK);

    // After the second sheet has closed, page one still works with its own printer state.
    pageOne.click(IDC_MODIFY);
    EXPECT_EQ(TakeCalls("ModifyFinishers"),
              (std::vector<std::string>{"ModifyFinishers printer=alpha finishers=3 colour=1 feeds=2 "
                                        "help=C:\\help\\alpha.chm language=7 parent=page"}));
    sheetOne.ok();
  });
}

}  // namespace
