// The Accounting button's click through a stand-in accounting DLL beside a copy of jivfykmui.dll: the
// availability query and its answer stored for the user, the advanced accounting window, the driver's own
// accounting dialog as the fall-back, the failures with their error dialog or message box, and the DLL missing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/winplat.h"
#include "sheet/accounting_dialog_ids.h"
#include "sheet/user_preferences_tables.h"
#include "testing/machine_root_fixture.h"
#include "user_preferences_test_support.h"

namespace {

using preferences_test::DialogSession;

constexpr char16_t kUiCopy[] = u"C:\\drv\\3\\jivfykmui.dll";
// The accounting module sits beside the UI copy; the missing-DLL test expects exactly this path in
// its error.
constexpr char16_t kAccountingCopy[] = u"C:\\drv\\3\\jivfykxml.dll";
// Copied into the printer description below. It appears in both expected calls and as the error
// dialog's insert.
constexpr char16_t kHost[] = u"acct.example";

class UserPreferencesAccountingTest : public preferences_test::PreferencesPageTest {
 protected:
  void SetUp() override {
    PreferencesPageTest::SetUp();
    ASSERT_EQ(GetModuleHandleW(u"jivfykmui.dll"), nullptr) << "another copy would be the one found by name";
    Copy(dialog_test::Built(winplat::testing::output_dir() / "jivfykmui.dll"), kUiCopy);
    Copy(dialog_test::Built(std::filesystem::path(WINPLAT_TEST_BIN_DIR) / "preferences_fixtures" / "jivfykxml.dll"),
         kAccountingCopy);
    // Freed again in ReleaseSheet, before the base releases the sheet.
    ui_ = LoadLibraryW(kUiCopy);
    ASSERT_NE(ui_, nullptr) << GetLastError();
    // Script and Calls exchange their files with the accounting module through this folder.
    std::filesystem::create_directories(Mapped(u"C:\\caldra"));
    d().BasicAccAv = 1;
    d().AdvAccAv = 1;
    d().DrVer = 28;
    d().JobInfInDM = 0;
    d().SAccCon = 0;
    // std::size counts the terminator, so the host is copied with its trailing zero.
    std::copy_n(kHost, std::size(kHost), d().AcqHostText);
  }
  void ReleaseSheet() override {
    if (ui_) FreeLibrary(ui_);
    PreferencesPageTest::ReleaseSheet();
  }

  // value() throws when the path cannot be mapped, which fails the test instead of touching an
  // unmapped path.
  static std::filesystem::path Mapped(const std::u16string& path) { return winplat::map_path(path).value(); }
  static void Copy(const std::u16string& from, const std::u16string& to) {
    std::filesystem::create_directories(Mapped(to).parent_path());
    std::filesystem::copy_file(Mapped(from), Mapped(to), std::filesystem::copy_options::overwrite_existing);
  }

  // The old calls file is removed so that Calls reports only this click. With no file, Calls
  // returns an empty list.
  void Script(const std::string& lines) {
    std::ofstream(Mapped(u"C:\\caldra\\script.txt"), std::ios::trunc) << lines;
    std::filesystem::remove(Mapped(u"C:\\caldra\\calls.txt"));
  }
  static std::vector<std::string> Calls() {
    std::ifstream file(Mapped(u"C:\\caldra\\calls.txt"));
    std::vector<std::string> calls;
    for (std::string line; std::getline(file, line);) calls.push_back(line);
    return calls;
  }

  // The accounting state stored for the user ("E434E"), if any.
  std::optional<AccountingBlock> StoredState() {
    AccountingBlock block{};
    // A nonzero result from ReadAccountingInfo means nothing is stored, reported as nullopt.
    if (CRegistryOperations(printer_).ReadAccountingInfo(&block, 0) != 0) return std::nullopt;
    return block;
  }

  // Clicks Accounting; the driver's own dialog, when the test expects it, is cancelled there.
  void ClickAccounting(bool ownDialogExpected) {
    ShowPage([&](DialogSession& sheet, DialogSession& page) {
      ASSERT_TRUE(page.enabled(IDC_PREFS_ACCOUNTING));
      if (ownDialogExpected) {
        // The dialog handler is registered before the click, which opens the dialog modally.
        // scripts_left() then shows whether it was used.
        driver().expect_dialog([&](DialogSession& dialog) {
          EXPECT_NO_THROW(dialog.item(IDC_ACCOUNTING_ENABLE)) << "the driver's accounting dialog";
          dialog.cancel();
        });
      }
      page.click(IDC_PREFS_ACCOUNTING);
      EXPECT_EQ(driver().scripts_left(), 0u) << "the driver's accounting dialog did not open";
      sheet.cancel();
    });
  }

  // The expected window line, built from the stored user name, the help path and d_sovanta_.
  // report is 1 when errors are to be reported.
  std::string WindowCall(int report) const {
    WCHAR user[300] = {};
    CRegistryOperations(printer_).GetUserName(user);
    return "window host=acct.example language=0 help=" + winplat::to_utf8(helpPath_) +
           " sovanta=" + std::to_string(d_sovanta_) + " user=" + winplat::to_utf8(user) +
           " report=" + std::to_string(report) + " parent=page";
  }

  HMODULE ui_ = nullptr;
  int d_sovanta_ = 0;
};

// The query line expected with no shared connection; the shared-connection test checks only its
// prefix.
const std::string kQuery =
    "query host=acct.example sovanta=0 request=1 available=0 required=0 fourth=1 time= date= language=0";

struct ClickCase {
  const char* what;
  std::int32_t jobInfo;
  std::int32_t lock;
  std::int32_t advanced;    // the printer configuration's advanced accounting
  std::int32_t reported;    // AcqAccountingAvailable before the click
  std::int32_t state;       // AcqAccountingEnabled before the click
  std::int32_t model;
  std::string script;
  // Expected:
  std::vector<std::string> calls;  // "query", "window:<report>"
  bool ownDialog;
  std::int32_t stateAfter;
  bool stored;
  std::vector<int> errors;
  bool failureBox;
};

TEST_F(UserPreferencesAccountingTest, ClickAsThePrinterAndTheAccountingDllAnswer) {
  const ClickCase cases[] = {
      {"job information in the DEVMODE: the window at once, no fall-back", 1, 0, 0, 0, 0, 28, "window_result=1\n",
       {"window:0"}, 0, 1, false, {}, false},
      {"locked, available before: the window, errors reported", 0, 1, 1, 1, 1, 28, "", {"window:1"}, 0, 1, false, {},
       false},
      {"locked, not available: the driver's dialog", 0, 1, 1, 1, 0, 28, "", {}, 1, 0, false, {}, false},
      {"not reported, not available: the driver's dialog", 0, 0, 1, 0, 0, 28, "", {}, 1, 0, false, {}, false},
      {"query says available, the window falls back", 0, 0, 1, 1, 0, 28, "available=1\nwindow_result=1\n",
       {"query", "window:0"}, 1, 1, true, {}, false},
      {"query says available, the window opens", 0, 0, 1, 1, 0, 28, "available=1\n", {"query", "window:0"}, 0, 1,
       true, {}, false},
      {"query says unavailable: the driver's dialog", 0, 0, 1, 1, 1, 28, "available=0\n", {"query"}, 1, 0, true, {},
       false},
      {"query fails with advanced accounting: error 1010", 0, 0, 1, 1, 1, 28, "query_result=3\n", {"query"}, 0, 0,
       false, {1010}, false},
      {"query fails without advanced accounting: the driver's dialog", 0, 0, 0, 1, 1, 28, "query_result=4\n",
       {"query"}, 1, 0, true, {}, false},
      {"query fails on model 12: its own box", 0, 0, 1, 1, 1, 12, "query_result=1\n", {"query"}, 0, 1, false, {},
       true},
      {"query succeeds on model 12: nothing stored", 0, 0, 1, 1, 0, 12, "available=1\n", {"query", "window:0"}, 0, 1,
       false, {}, false},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from its own configuration, a cleared stored block, no errors and a fresh
    // script, so no case depends on the one before.
    ASSERT_NO_FATAL_FAILURE(Configure(1, c.lock, c.advanced));
    AccountingBlock cleared{};
    // Storing an empty block means StoredState always finds one. accountingAvailable stays 0
    // unless the click stores the query's answer.
    CRegistryOperations(printer_).StoreAccountingInfo(&cleared, 0);
    d().JobInfInDM = c.jobInfo;
    d().AcqAccountingAvailable = c.reported;
    d().AcqAccountingEnabled = c.state;
    d().DrVer = c.model;
    // Set before each click; only opening the advanced window sets it to 0, as checked below.
    devMode_->AccountingChoiceCopy = 1;
    dialogs_.errors.clear();
    Script(c.script);
    if (c.failureBox) driver().expect_message_box(IDOK);
    const std::size_t boxesBefore = driver().message_boxes().size();

    ClickAccounting(c.ownDialog);

    std::vector<std::string> expectedCalls;
    for (const std::string& call : c.calls) {
      // "window:" is seven characters, so substr(7) yields the report number for WindowCall.
      expectedCalls.push_back(call == "query" ? kQuery : WindowCall(std::stoi(call.substr(7))));
    }
    EXPECT_EQ(Calls(), expectedCalls);
    EXPECT_EQ(d().AcqAccountingEnabled, c.stateAfter);
    // The window opened when the last recorded call is not the query, including the case where the
    // driver's dialog then follows.
    const bool windowOpened = !c.calls.empty() && c.calls.back() != "query";
    EXPECT_EQ(devMode_->AccountingChoiceCopy, windowOpened ? 0 : 1);
    const std::optional<AccountingBlock> stored = StoredState();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->accountingAvailable, c.stored ? 1 : 0);
    if (c.stored) {
      EXPECT_EQ(stored->advancedAccounting, c.stateAfter);
    }
    std::vector<int> errors;
    for (const ErrorDialogRequest& request : dialogs_.errors) {
      errors.push_back(request.errorCode);
      EXPECT_EQ(request.firstInsert, kHost);
      EXPECT_EQ(request.productKind, 1);
    }
    EXPECT_EQ(errors, c.errors);
    const auto boxes = driver().message_boxes();
    ASSERT_EQ(boxes.size() - boxesBefore, c.failureBox ? 1u : 0u);
    if (c.failureBox) {
      EXPECT_EQ(boxes.back().text, Text(kAdvancedAccountingFailedText));
      EXPECT_EQ(boxes.back().caption, Text(kAccountingFailedCaptionText));
      EXPECT_EQ(boxes.back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    }
    EXPECT_TRUE(driver().errors().empty());
  }
}

// The administrator's lock holds when another value of the printer's configuration is missing: no query.
TEST_F(UserPreferencesAccountingTest, LockHoldsWhenTheConfigurationIsIncomplete) {
  ASSERT_NO_FATAL_FAILURE(Configure(1, 1, 1));
  // Deleting one value leaves the configuration incomplete, as the nonzero read result below
  // shows, while the lock from Configure still applies.
  ASSERT_EQ(CRegistryOperations(printer_).DeletePrinterValue(u"FD15"), 1);
  PrinterConfiguration partial{};
  ASSERT_NE(CRegistryOperations(printer_).ReadPrinterConfiguration(&partial), 0);
  d().AcqAccountingAvailable = 1;
  d().AcqAccountingEnabled = 0;
  Script("available=1\n");
  ClickAccounting(true);
  EXPECT_EQ(Calls(), std::vector<std::string>{});
  EXPECT_EQ(d().AcqAccountingEnabled, 0);
}

// The answer's time and date are kept to nine characters; the shared-connection flag goes to both calls.
TEST_F(UserPreferencesAccountingTest, StoredTimeAndDateAreCutAndTheSharedConnectionFlagPassed) {
  ASSERT_NO_FATAL_FAILURE(Configure(1, 0, 1));
  d().AcqAccountingAvailable = 1;
  d().SAccCon = 1;
  d_sovanta_ = 1;
  // Both answers are longer than nine characters; the stored copies keep only their first nine.
  Script("available=1\ntime=12:34:56.789\ndate=2026-12-15T\n");
  ClickAccounting(false);
  const std::vector<std::string> calls = Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].substr(0, 34), "query host=acct.example sovanta=1 ");
  // With SAccCon set, the query passes sovanta=1 and the window is asked to report errors.
  EXPECT_EQ(calls[1], WindowCall(1)) << "errors reported with the shared connection";
  const std::optional<AccountingBlock> stored = StoredState();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(std::u16string(stored->accountingAnswer3), u"12:34:56.");
  EXPECT_EQ(std::u16string(stored->accountingAnswer2), u"2026-12-1");
}

// Without the accounting DLL: the error dialog with the loader's code and the module's path, and nothing else.
TEST_F(UserPreferencesAccountingTest, MissingAccountingDllShowsTheLoadError) {
  ASSERT_NO_FATAL_FAILURE(Configure(1, 0, 1));
  std::filesystem::remove(Mapped(kAccountingCopy));
  d().AcqAccountingAvailable = 1;
  d().AcqAccountingEnabled = 1;
  ClickAccounting(false);
  ASSERT_EQ(dialogs_.errors.size(), 1u);
  // The loader's ERROR_MOD_NOT_FOUND arrives shifted into the high 16 bits. The stored state is
  // then cleared to 0.
  EXPECT_EQ(dialogs_.errors[0].errorCode, static_cast<int>(ERROR_MOD_NOT_FOUND << 16));
  EXPECT_EQ(dialogs_.errors[0].firstInsert, kAccountingCopy);
  EXPECT_EQ(d().AcqAccountingEnabled, 0);
}

}  // namespace
