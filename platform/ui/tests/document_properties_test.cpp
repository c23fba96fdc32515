// DocumentPropertiesW, AdvancedDocumentPropertiesW and PrinterPropertiesW through a printer's printer
// interface DLL, and CommonPropertySheetUIW's page sets, with the modal driver answering the sheets.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "demo_ids.h"
#include "fixtures/fixture_cpsui_ids.h"
#include "spooler/winspool.h"
#include "ui/compstui.h"
#include "ui_test_support.h"

namespace {

namespace fs = std::filesystem;

// The driver's call log names the printer, so these strings also appear in the expected log lines.
constexpr char16_t kDriver[] = u"Fixture Sheet Plotter";
constexpr char16_t kPrinter[] = u"Fixture Sheet Plotter 1";
// The stand-in DLL's DEVMODE: the public part and two DWORDs (signature, times applied).
constexpr std::size_t kDevModeSize = sizeof(DEVMODEW) + 8;

// The public DEVMODEW followed by the DLL's two DWORDs. The static_assert checks that no padding
// comes between them, so that applied sits where the DLL writes it.
struct FixtureDevMode {
  DEVMODEW pub;
  DWORD signature;
  DWORD applied;
};
static_assert(sizeof(FixtureDevMode) == kDevModeSize);

// Each test installs the fixture printer under root(), with fixturecpsui.dll as its interface DLL,
// and keeps one handle open until TearDown.
class DocumentPropertiesTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    install_printer();
  }
  void TearDown() override {
    if (printer_) ClosePrinter(printer_);
    UiTest::TearDown();
  }

  void install_printer() {
    printer_ = install_fixture_printer(root(), kDriver, kPrinter, "fixturecpsui.dll");
    ASSERT_NE(printer_, nullptr) << GetLastError();
  }

  // One entry per line of the log the DLL writes. If the log file does not exist, the stream fails
  // at once and the list is empty.
  std::vector<std::string> driver_calls() const {
    std::vector<std::string> lines;
    std::ifstream in(root() / "fixturecpsui-calls.log");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // dmSize covers only the public part and dmDriverExtra stays 0. With only DM_COPIES set, the
  // driver merges just the copy count.
  static FixtureDevMode input_with_copies(short copies) {
    FixtureDevMode devmode{};
    devmode.pub.dmSpecVersion = DM_SPECVERSION;
    devmode.pub.dmSize = sizeof(DEVMODEW);
    devmode.pub.dmFields = DM_COPIES;
    devmode.pub.dmCopies = copies;
    return devmode;
  }

  // An output buffer filled with a pattern, so that an untouched buffer shows.
  static FixtureDevMode untouched() {
    // Filled with 0xAB, so a call that writes nothing leaves bytes a test can compare against a
    // fresh pattern.
    FixtureDevMode devmode;
    std::memset(&devmode, 0xAB, sizeof devmode);
    return devmode;
  }

  HANDLE printer_ = nullptr;
  // Kept as a mutable string because the APIs take LPWSTR, and data() gives one.
  std::u16string printer_name_ = kPrinter;
};

TEST_F(DocumentPropertiesTest, SizeAndCopyWithoutUiReachTheDriverByHandleOrByName) {
  struct Case {
    const char* what;
    bool by_name;
  };
  for (const Case& c : {Case{"by handle", false}, Case{"by name", true}}) {
    SCOPED_TRACE(c.what);
    // The log is deleted so that each case's expected list starts empty.
    std::remove((root() / "fixturecpsui-calls.log").c_str());
    HANDLE handle = c.by_name ? nullptr : printer_;
    LPWSTR name = c.by_name ? printer_name_.data() : nullptr;
    // With no buffers and no mode bits, the call only asks the driver for its DEVMODE size.
    EXPECT_EQ(DocumentPropertiesW(nullptr, handle, name, nullptr, nullptr, 0), static_cast<LONG>(kDevModeSize));

    FixtureDevMode defaults = untouched();
    // DM_OUT_BUFFER alone writes the driver's defaults: 1 copy, paper size 9, and 8 bytes of
    // driver extra.
    EXPECT_EQ(DocumentPropertiesW(nullptr, handle, name, &defaults.pub, nullptr, DM_OUT_BUFFER), IDOK);
    EXPECT_EQ(defaults.pub.dmCopies, 1);
    EXPECT_EQ(defaults.pub.dmPaperSize, 9);
    EXPECT_EQ(defaults.pub.dmDriverExtra, 8);

    FixtureDevMode input = input_with_copies(4);
    FixtureDevMode merged = untouched();
    EXPECT_EQ(DocumentPropertiesW(nullptr, handle, name, &merged.pub, &input.pub, DM_IN_BUFFER | DM_OUT_BUFFER), IDOK);
    EXPECT_EQ(merged.pub.dmCopies, 4);
    EXPECT_EQ(merged.pub.dmPaperSize, 9);

    // Every call asks the driver for its size first; the copy calls pass the caller's mode on.
    const std::vector<std::string> expected = {
        "DrvDocumentPropertySheets mode 0 printer Fixture Sheet Plotter 1",
        "DrvDocumentPropertySheets mode 0 printer Fixture Sheet Plotter 1",
        "DrvDocumentPropertySheets mode 2 printer Fixture Sheet Plotter 1",
        "DrvDocumentPropertySheets mode 0 printer Fixture Sheet Plotter 1",
        "DrvDocumentPropertySheets mode 10 printer Fixture Sheet Plotter 1"};
    // The modes are the fMode bits passed on: DM_OUT_BUFFER is 2, and DM_IN_BUFFER|DM_OUT_BUFFER
    // is 8|2, which is 10. The defaults call and the merge call each come after their own size
    // query.
    EXPECT_EQ(driver_calls(), expected);
  }
}

// The input's copy count of 3 shows on the driver's page. Typing 5 and pressing OK runs the
// driver's apply, which writes 5 and raises applied to 1.
TEST_F(DocumentPropertiesTest, PromptAnsweredOkWritesTheEditedDevMode) {
  driver().expect_dialog([](winplat::ui::DialogSession& sheet) {
    EXPECT_EQ(utf8(sheet.caption()), "Fixture document settings");
    winplat::ui::DialogSession page = sheet.current_page();
    EXPECT_EQ(utf8(page.text(IDC_FIXTURE_COPIES)), "3");
    page.type(IDC_FIXTURE_COPIES, u"5");
    sheet.ok();
  });
  FixtureDevMode input = input_with_copies(3);
  FixtureDevMode output = untouched();
  EXPECT_EQ(DocumentPropertiesW(nullptr, printer_, printer_name_.data(), &output.pub, &input.pub,
                                DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER),
            IDOK);
  EXPECT_EQ(output.pub.dmCopies, 5);
  EXPECT_EQ(output.applied, 1u);
  const std::vector<std::string> expected = {"DrvDocumentPropertySheets mode 0 printer Fixture Sheet Plotter 1",
                                             "reason INIT",
                                             "reason GET_INFO_HEADER",
                                             "apply copies 5",
                                             "reason SET_RESULT 1 for the page",
                                             "reason DESTROY 1"};
  // After the size query, the prompt is logged as the sheet callback's reasons rather than as
  // another mode line. SET_RESULT and DESTROY carry 1 for OK.
  EXPECT_EQ(driver_calls(), expected);
}

// Cancel skips apply and SET_RESULT, DESTROY carries 0, and the output still matches the pattern
// byte for byte even though 7 was typed.
TEST_F(DocumentPropertiesTest, PromptAnsweredCancelLeavesTheOutputAlone) {
  driver().expect_dialog([](winplat::ui::DialogSession& sheet) {
    sheet.current_page().type(IDC_FIXTURE_COPIES, u"7");
    sheet.cancel();
  });
  FixtureDevMode output = untouched();
  EXPECT_EQ(DocumentPropertiesW(nullptr, printer_, nullptr, &output.pub, nullptr, DM_IN_PROMPT | DM_OUT_BUFFER),
            IDCANCEL);
  const FixtureDevMode pattern = untouched();
  EXPECT_EQ(std::memcmp(&output, &pattern, sizeof output), 0);
  const std::vector<std::string> expected = {"DrvDocumentPropertySheets mode 0 printer Fixture Sheet Plotter 1",
                                             "reason INIT", "reason GET_INFO_HEADER", "reason DESTROY 0"};
  EXPECT_EQ(driver_calls(), expected);
}

// With null buffers the call answers the size. After a prompt it answers IDOK and carries the
// input's 2 copies through. A cancelled prompt answers 0, not IDCANCEL.
TEST_F(DocumentPropertiesTest, AdvancedPropertiesPromptWithTheAdvancedMode) {
  EXPECT_EQ(AdvancedDocumentPropertiesW(nullptr, printer_, nullptr, nullptr, nullptr),
            static_cast<LONG>(kDevModeSize));
  driver().expect_dialog([](winplat::ui::DialogSession& sheet) { sheet.ok(); });
  FixtureDevMode input = input_with_copies(2);
  FixtureDevMode output = untouched();
  EXPECT_EQ(AdvancedDocumentPropertiesW(nullptr, printer_, nullptr, &output.pub, &input.pub), IDOK);
  EXPECT_EQ(output.pub.dmCopies, 2);
  driver().expect_dialog([](winplat::ui::DialogSession& sheet) { sheet.cancel(); });
  EXPECT_EQ(AdvancedDocumentPropertiesW(nullptr, printer_, nullptr, &output.pub, &input.pub), 0);
}

// No DEVMODE is involved here, so the log has no size query, only the device sheet's reasons. The
// apply writes the default of 1 copy.
TEST_F(DocumentPropertiesTest, PrinterPropertiesRunTheDeviceSheet) {
  driver().expect_dialog([](winplat::ui::DialogSession& sheet) {
    EXPECT_EQ(utf8(sheet.caption()), "Fixture printer settings");
    sheet.ok();
  });
  EXPECT_TRUE(PrinterPropertiesW(nullptr, printer_));
  const std::vector<std::string> expected = {"reason INIT", "reason GET_INFO_HEADER", "apply copies 1",
                                             "reason SET_RESULT 1 for the page", "reason DESTROY 1"};
  EXPECT_EQ(driver_calls(), expected);
}

// An unknown name fails with -1 and a last error, and a null handle fails with
// ERROR_INVALID_HANDLE. The empty log shows the driver was never loaded or called.
TEST_F(DocumentPropertiesTest, UnknownPrinterOrHandleFails) {
  std::u16string unknown = u"No Such Printer";
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(DocumentPropertiesW(nullptr, nullptr, unknown.data(), nullptr, nullptr, 0), -1);
  EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_FALSE(PrinterPropertiesW(nullptr, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_TRUE(driver_calls().empty());
}

// A PFNPROPSHEETUI of the test's own: its pages come from the test program's demonstration dialogs.
std::vector<std::string> demo_sheet_heard;
// When set, the INIT reason fails with -1, so no sheet is shown.
bool fail_init = false;

// The title is set on GET_INFO_HEADER. DESTROY logs its lParam and leaves 42 as the result the
// caller gets. INIT builds two pages, and every other reason is accepted without action.
LONG CALLBACK demo_sheet(PROPSHEETUI_INFO* info, LPARAM lparam) {
  if (info->Reason == PROPSHEETUI_REASON_GET_INFO_HEADER) {
    reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(lparam)->pTitle = const_cast<LPWSTR>(u"Demo sheet");
    return 1;
  }
  if (info->Reason == PROPSHEETUI_REASON_DESTROY) {
    demo_sheet_heard.push_back("destroy " + std::to_string(lparam));
    info->Result = 42;
    return 1;
  }
  if (info->Reason != PROPSHEETUI_REASON_INIT) return 1;
  demo_sheet_heard.push_back("init " + std::to_string(lparam));
  if (fail_init) return -1;
  PROPSHEETPAGEW quality{};
  quality.dwSize = sizeof quality;
  quality.pszTemplate = MAKEINTRESOURCEW(IDD_PAGE_QUALITY);
  // The page procedure handles nothing; a lambda without captures converts to the procedure type.
  quality.pfnDlgProc = [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; };
  const LONG_PTR quality_set =
      info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&quality), 0);
  PROPSHEETPAGEW general = quality;
  general.pszTemplate = MAKEINTRESOURCEW(IDD_PAGE_GENERAL);
  // The General page goes before the anchor passed as wParam below, which is the Quality page's
  // handle. The page to insert is in the first data field.
  INSERTPSUIPAGE_INFO insert{sizeof insert, PSUIPAGEINSERT_PROPSHEETPAGE, INSPSUIPAGE_MODE_BEFORE,
                             reinterpret_cast<ULONG_PTR>(&general), 0, 0};
  const LONG_PTR general_set = info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_INSERT_PSUIPAGEW, quality_set,
                                                     reinterpret_cast<LPARAM>(&insert));
  const LONG_PTR count = info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_GET_PAGECOUNT, 0, 0);
  // quality_set + 1 is a handle the sheet never gave out; the test expects it to answer 0 pages.
  const LONG_PTR stranger = info->pfnComPropSheet(reinterpret_cast<HANDLE>(quality_set + 1), CPSFUNC_GET_PAGECOUNT, 0, 0);
  demo_sheet_heard.push_back(std::string(quality_set && general_set ? "added" : "not added") + ", pages " +
                             std::to_string(count) + ", stranger " + std::to_string(stranger));
  return 1;
}

// The callbacks write to globals, so each test starts with an empty record and INIT allowed to
// succeed.
class CommonPropertySheetTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    demo_sheet_heard.clear();
    fail_init = false;
  }
};

// General comes first and has IDC_NAME. Tab 1 is Quality, which does not, so item() throws. The 42
// that DESTROY left is returned through the result argument.
TEST_F(CommonPropertySheetTest, InsertedPageGoesBeforeItsAnchorAndResultComesBack) {
  driver().expect_dialog([](winplat::ui::DialogSession& sheet) {
    EXPECT_EQ(utf8(sheet.caption()), "Demo sheet");
    EXPECT_NO_THROW(sheet.current_page().item(IDC_NAME)) << "the inserted General page comes first";
    sheet.choose_tab(IDC_PROPSHEET_TAB, 1);
    EXPECT_THROW(sheet.current_page().item(IDC_NAME), std::runtime_error);
    sheet.ok();
  });
  DWORD result = 0;
  EXPECT_EQ(CommonPropertySheetUIW(nullptr, demo_sheet, 7, &result), CPSUI_OK);
  EXPECT_EQ(result, 42u);
  const std::vector<std::string> expected = {"init 7", "added, pages 2, stranger 0", "destroy 1"};
  EXPECT_EQ(demo_sheet_heard, expected);
}

// No dialog is expected: when INIT fails, only DESTROY follows (with 0) and the call returns a
// negative value. A null callback is refused with ERR_CPSUI_INVALID_PARAM.
TEST_F(CommonPropertySheetTest, FailedInitShowsNoSheet) {
  fail_init = true;
  DWORD result = 0;
  EXPECT_LT(CommonPropertySheetUIW(nullptr, demo_sheet, 0, &result), 0);
  const std::vector<std::string> expected = {"init 0", "destroy 0"};
  EXPECT_EQ(demo_sheet_heard, expected);
  EXPECT_EQ(CommonPropertySheetUIW(nullptr, nullptr, 0, &result), ERR_CPSUI_INVALID_PARAM);
}

// A PFNPROPSHEETUI that adds one COMPROPSHEETUI page (one DLGPAGE, one OPTITEM) with an apply callback.
struct CompropsheetRun {
  // The handle that ADD_PCOMPROPSHEETUIW returns. The test compares it with the page's PSPINFO and
  // with SET_RESULT's handle.
  HANDLE added = nullptr;
  PSPINFO seen{};          // what the page procedure found at WM_INITDIALOG
  LONG count = 0;          // pages ComPropSheet reported
  int refusals_left = 0;   // applies the callback turns down
  bool bare_page = false;  // a DLGPAGE without a procedure of its own
  std::vector<std::string> heard;
};
// Kept at namespace scope so that the callbacks, which are plain functions, can reach the run's
// record and the structures handed to the sheet.
CompropsheetRun run;
OPTITEM option{};
DLGPAGE dlgpage{};
COMPROPSHEETUI compropsheet{};

// At WM_INITDIALOG, the page's lParam points to the PROPSHEETPAGEW, and that page's own lParam
// points to the PSPINFO copied here.
INT_PTR CALLBACK option_page(HWND, UINT message, WPARAM, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    run.seen = *reinterpret_cast<const PSPINFO*>(reinterpret_cast<const PROPSHEETPAGEW*>(lparam)->lParam);
  }
  return FALSE;
}

// The post-decrement refuses while the count is still positive: with 1, the first call refuses and
// drops it to 0, and the second call accepts.
LONG CALLBACK option_callback(PCPSUICBPARAM param) {
  const bool refuse = run.refusals_left-- > 0;
  run.heard.push_back("callback " + std::to_string(param->Reason) + " items " + std::to_string(param->cOptItem) +
                      " user " + std::to_string(param->UserData) + (refuse ? " refused" : ""));
  param->Result = CPSUI_OK;
  return refuse ? CPSUICB_ACTION_NO_APPLY_EXIT : CPSUICB_ACTION_NONE;
}

// SET_RESULT copies the result into info->Result and then falls through to the INIT check, which
// returns 1 for every other reason.
LONG CALLBACK compropsheet_sheet(PROPSHEETUI_INFO* info, LPARAM lparam) {
  if (info->Reason == PROPSHEETUI_REASON_SET_RESULT) {
    const auto* result = reinterpret_cast<const SETRESULT_INFO*>(lparam);
    run.heard.push_back("set result " + std::to_string(result->Result) +
                        (result->hSetResult == run.added ? " for the added set" : " for another handle"));
    info->Result = static_cast<ULONG_PTR>(result->Result);
  }
  if (info->Reason != PROPSHEETUI_REASON_INIT) return 1;
  // Rebuilt on each INIT, so a run never sees the previous run's option, page or sheet.
  option = OPTITEM{};
  option.cbSize = sizeof option;
  option.pName = const_cast<LPWSTR>(u"Hidden");
  dlgpage = DLGPAGE{};
  dlgpage.cbSize = sizeof dlgpage;
  dlgpage.DlgProc = run.bare_page ? nullptr : option_page;
  dlgpage.pTabName = const_cast<LPWSTR>(u"Options");
  dlgpage.DlgTemplateID = IDD_PAGE_GENERAL;
  compropsheet = COMPROPSHEETUI{};
  compropsheet.cbSize = sizeof compropsheet;
  compropsheet.UserData = 77;
  compropsheet.pfnCallBack = option_callback;
  compropsheet.pOptItem = &option;
  compropsheet.cOptItem = 1;
  compropsheet.pDlgPage = &dlgpage;
  compropsheet.cDlgPage = 1;
  // The second argument receives the page count (1), or the error when the page is refused. A null
  // handle makes INIT fail with -1.
  run.added = reinterpret_cast<HANDLE>(info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PCOMPROPSHEETUIW,
                                                             reinterpret_cast<LPARAM>(&compropsheet),
                                                             reinterpret_cast<LPARAM>(&run.count)));
  return run.added ? 1 : -1;
}

// The run is repeated with 0 and with 1 refusal. A refused OK keeps the sheet open, and the next
// OK applies; the record gains one refused callback line for that case.
TEST_F(CommonPropertySheetTest, CompropsheetuiPageAppliesThroughItsCallback) {
  for (int refusals : {0, 1}) {
    SCOPED_TRACE(refusals);
    run = CompropsheetRun{};
    run.refusals_left = refusals;
    driver().expect_dialog([refusals](winplat::ui::DialogSession& sheet) {
      EXPECT_NO_THROW(sheet.current_page().item(IDC_NAME));
      for (int i = 0; i < refusals; ++i) {
        sheet.ok();
        EXPECT_FALSE(sheet.ended()) << "a refused apply keeps the sheet open";
      }
      sheet.ok();
    });
    DWORD result = 0;
    EXPECT_EQ(CommonPropertySheetUIW(nullptr, compropsheet_sheet, 0, &result), CPSUI_OK);
    EXPECT_EQ(result, static_cast<DWORD>(CPSUI_OK));
    EXPECT_EQ(run.count, 1);
    EXPECT_EQ(run.seen.cbSize, sizeof(PSPINFO));
    EXPECT_EQ(run.seen.hCPSUIPage, run.added);
    EXPECT_NE(run.seen.pfnComPropSheet, nullptr);
    std::vector<std::string> expected;
    if (refusals) expected.push_back("callback 6 items 1 user 77 refused");
    expected.push_back("callback 6 items 1 user 77");
    expected.push_back("set result 1 for the added set");
    EXPECT_EQ(run.heard, expected);
  }
}

// Without a page procedure, the add is refused: count receives ERR_CPSUI_GETLASTERROR, no handle
// comes back, and INIT's -1 ends the call with a negative value before any sheet is shown.
TEST_F(CommonPropertySheetTest, CompropsheetuiWithoutPageProcedureIsRefused) {
  run = CompropsheetRun{};
  run.bare_page = true;
  DWORD result = 0;
  EXPECT_LT(CommonPropertySheetUIW(nullptr, compropsheet_sheet, 0, &result), 0);
  EXPECT_EQ(run.count, ERR_CPSUI_GETLASTERROR);
  EXPECT_EQ(run.added, nullptr);
}

}  // namespace
