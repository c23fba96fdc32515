#pragma once
// What the User preferences tests share: the page in a sheet of the test's own, after a first page that
// stands in for the Basic page, over a printer of the colour model (English and marked German language
// DLLs); the profiles and error dialogs answered and recorded as the test says.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialog_test_support.h"
#include "entry/dialog_requests.h"
#include "settings/printer_configuration.h"
#include "sheet/page_titles.h"
#include "sheet/user_preferences_ids.h"
#include "sheet/user_preferences_page.h"
#include "sheet_test_support.h"
#include "ui/afxdlgs.h"
#include "ui/commctrl.h"
#include "ui/modal_driver.h"

namespace preferences_test {

using winplat::ui::DialogSession;

// The profiles dialog answers `profilesAnswer` after running the test's change; error dialogs are recorded.
class PreferencesDialogs : public DialogRequests {
 public:
  DialogAnswer ShowProfiles(HWND, PropertySheetContext*) override {
    ++profilesShown;
    if (duringProfiles) duringProfiles();
    return {profilesAnswer, 0};
  }
  DialogAnswer ShowErrorMessage(const ErrorDialogRequest& request) override {
    errors.push_back(request);
    return {};
  }
  int profilesAnswer = IDCANCEL;
  int profilesShown = 0;
  std::function<void()> duringProfiles;
  std::vector<ErrorDialogRequest> errors;
};

class PreferencesPageTest : public dialog_test::OptionDialogTest {
 protected:
  using Script = std::function<void(DialogSession& sheet, DialogSession& page)>;

  void SetUp() override {
    OptionDialogTest::SetUp();
    previous_ = InstallDialogs(&dialogs_);
    devMode_->UnitsMM = 1;
    devMode_->ShowConflicts = 0;
    devMode_->TicketAv = 1;
    d().DefMask = 0x1FFFFF;
    present_[kBasicPageKind] = 1;
    present_[kUserPreferencesPageKind] = 1;
  }
  void TearDown() override {
    InstallDialogs(previous_);
    OptionDialogTest::TearDown();
  }

  // Opens the sheet on the User preferences tab and plays the user; the script closes the sheet itself.
  INT_PTR ShowPage(const Script& script) {
    CPropertySheet sheet(u"Preferences");
    sheet_test::SecondPage first;
    CUserPreferences page(&context_, kPageTitles, kPageTitleCount, present_);
    sheet.AddPage(&first);
    sheet.AddPage(&page);
    return Run(sheet, [&](DialogSession& session) {
      session.choose_tab(IDC_PROPSHEET_TAB, 1);
      DialogSession current = session.current_page();
      script(session, current);
    });
  }

  // The page opened and closed with Cancel, for what its start did.
  void ShowAndCancel(const std::function<void(DialogSession& page)>& check) {
    ShowPage([&](DialogSession& sheet, DialogSession& page) {
      check(page);
      sheet.cancel();
    });
  }

  static std::vector<std::u16string> Items(DialogSession& page, int control) {
    return dialog_test::ComboItems(page, control);
  }

  // The printer's whole configuration, with the automatic update for all users, the options lock and
  // advanced accounting as given.
  void Configure(std::int32_t autoUpdate, std::int32_t lock, std::int32_t advanced) {
    CRegistryOperations store(printer_);
    PrinterConfiguration configuration{};
    store.ReadPrinterConfiguration(&configuration);
    configuration.autoUpdateForAllUsers = autoUpdate;
    configuration.lockOptions = lock;
    configuration.advancedAccountingEnabled = advanced;
    configuration.advancedAccountingAvailable = advanced;
    ASSERT_EQ(store.StorePrinterConfiguration(&configuration), ERROR_SUCCESS);
    PrinterConfiguration read{};
    ASSERT_EQ(store.ReadPrinterConfiguration(&read), 0) << "the whole configuration readable";
  }

  std::vector<std::int32_t> StoredUserSettings() {
    std::int32_t stored[3] = {-1, -1, -1};
    EXPECT_EQ(CRegistryOperations(printer_).ReadUserSettings(stored), ERROR_SUCCESS);
    return {stored[0], stored[1], stored[2]};
  }

  static std::u16string Text(UINT id) { return dialog_test::TextOf(id); }

  PreferencesDialogs dialogs_;
  DialogRequests* previous_ = nullptr;
  std::int32_t present_[kPagePresentSlots] = {};
};

}  // namespace preferences_test
