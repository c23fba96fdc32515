// The accounting dialog as a user meets it: the entry mode of the printer, the ids kept as typed, the digit
// filter of numeric ids, what OK writes into the DEVMODE and what Cancel and Default do.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "entry/help_control.h"
#include "entry/help_display.h"
#include "settings/field_text.h"
#include "settings/tests/plot_devmode_test_support.h"
#include "sheet/accounting_dialog_ids.h"
#include "sheet/tests/accounting_dialog_test_support.h"

namespace {

using winplat::ui::DialogSession;

constexpr int kNumeric = 0;   // a description without a job ticket
constexpr int kFreeText = 2;  // a ticket in UTF-16

// The edit pair that one entry mode shows and the pair it must hide; free-text and numeric ids use
// separate controls in the same dialog.
struct ModePair {
  int tickType;
  int userEdit;
  int accountEdit;
  int hiddenUserEdit;
  int hiddenAccountEdit;
};

// The two pairs mirror each other: what one mode shows, the other hides.
constexpr ModePair kFreeTextPair{kFreeText, IDC_ACCOUNTING_USER_ID, IDC_ACCOUNTING_ACCOUNT_ID,
                                 IDC_ACCOUNTING_USER_NUMBER, IDC_ACCOUNTING_ACCOUNT_NUMBER};
constexpr ModePair kNumericPair{kNumeric, IDC_ACCOUNTING_USER_NUMBER, IDC_ACCOUNTING_ACCOUNT_NUMBER,
                                IDC_ACCOUNTING_USER_ID, IDC_ACCOUNTING_ACCOUNT_ID};

class AccountingDialog : public accounting_test::AccountingDialogTest {
 protected:
  // Starts zeroed for each test. Tests that loop reuse it, so values stored by one case are seen
  // by the next unless they are reset.
  std::unique_ptr<DriverDevMode> devMode_ = devmode_test::ZeroedDevMode();
};

// Narrow text lets gtest print readable values and compare with plain literals.
std::string Utf8(std::u16string_view text) { return winplat::to_utf8(text); }

TEST_F(AccountingDialog, EachModeShowsItsOwnPairAndTheBoxEnablesIt) {
  // Runs every check in both modes, so a control shown in the wrong mode fails here.
  for (const ModePair& mode : {kFreeTextPair, kNumericPair}) {
    SCOPED_TRACE(mode.tickType);
    // With AccountingChoice still zero, AccountingChoiceCopy alone makes the box start checked.
    devMode_->AccountingChoiceCopy = 1;
    EXPECT_EQ(ShowDialog(*devMode_, mode.tickType,
                         [&](DialogSession& session) {
                           EXPECT_EQ(Utf8(session.caption()), "Accounting");
                           EXPECT_EQ(Utf8(session.text(IDC_ACCOUNTING_ENABLE)), "Enable accounting");
                           EXPECT_EQ(Utf8(session.text(IDC_ACCOUNTING_DEFAULT)), "Default");
                           EXPECT_EQ(Utf8(session.text(IDC_ACCOUNTING_USER_GROUP)), "User");
                           EXPECT_EQ(Utf8(session.text(IDC_ACCOUNTING_ACCOUNT_GROUP)), "Account");
                           // The mode's own pair is visible and the other mode's pair is hidden,
                           // even though all four exist in the template.
                           EXPECT_TRUE(session.visible(mode.userEdit));
                           EXPECT_TRUE(session.visible(mode.accountEdit));
                           EXPECT_FALSE(session.visible(mode.hiddenUserEdit));
                           EXPECT_FALSE(session.visible(mode.hiddenAccountEdit));
                           EXPECT_TRUE(session.checked(IDC_ACCOUNTING_ENABLE));
                           EXPECT_TRUE(session.enabled(mode.userEdit));
                           EXPECT_TRUE(session.enabled(mode.accountEdit));
                           // The user name comes from the fixture, not from the DEVMODE, and the
                           // user cannot edit it.
                           EXPECT_EQ(session.text(IDC_ACCOUNTING_USER_NAME), accounting_test::kUserName);
                           EXPECT_FALSE(session.enabled(IDC_ACCOUNTING_USER_NAME));

                           // Unchecking disables both visible edits, and checking again enables
                           // them, without closing the dialog.
                           session.click(IDC_ACCOUNTING_ENABLE);
                           EXPECT_FALSE(session.enabled(mode.userEdit));
                           EXPECT_FALSE(session.enabled(mode.accountEdit));
                           session.click(IDC_ACCOUNTING_ENABLE);
                           EXPECT_TRUE(session.enabled(mode.userEdit));
                           session.cancel();
                         }),
              IDCANCEL);

    // With the copy at 0, the same dialog opens unchecked with both edits disabled.
    devMode_->AccountingChoiceCopy = 0;
    EXPECT_EQ(ShowDialog(*devMode_, mode.tickType,
                         [&](DialogSession& session) {
                           EXPECT_FALSE(session.checked(IDC_ACCOUNTING_ENABLE));
                           EXPECT_FALSE(session.enabled(mode.userEdit));
                           EXPECT_FALSE(session.enabled(mode.accountEdit));
                           session.cancel();
                         }),
              IDCANCEL);
  }
}

// Quotes and backslashes are the ticket's business: the dialog neither adds nor removes any.
TEST_F(AccountingDialog, FreeTextIdsAreStoredAndShownAsTyped) {
  // Quotes and backslashes appear leading, trailing, doubled and alone, where any escaping or
  // unescaping would show.
  const std::u16string_view typed[] = {
      u"a\"b\\c", u"say \"hi\" twice \"\"", u"\\", u"C:\\team\\", u"\\\"", u"plain-42",
  };
  devMode_->AccountingChoiceCopy = 1;
  for (const std::u16string_view id : typed) {
    SCOPED_TRACE(Utf8(id));
    // A different account text shows that the two ids go to separate fields.
    const std::u16string account = u"acct " + std::u16string(id);
    EXPECT_EQ(ShowDialog(*devMode_, kFreeText,
                         [&](DialogSession& session) {
                           session.type(IDC_ACCOUNTING_USER_ID, id);
                           session.type(IDC_ACCOUNTING_ACCOUNT_ID, account);
                           session.ok();
                         }),
              IDOK);
    EXPECT_EQ(FieldText(devMode_->UserID), id);
    EXPECT_EQ(FieldText(devMode_->AccountID), account);

    // Reopening reads the stored ids back into the edits; any change made on the way in or out
    // shows here or in the check after OK.
    EXPECT_EQ(ShowDialog(*devMode_, kFreeText,
                         [&](DialogSession& session) {
                           EXPECT_EQ(session.text(IDC_ACCOUNTING_USER_ID), id);
                           EXPECT_EQ(session.text(IDC_ACCOUNTING_ACCOUNT_ID), account);
                           session.ok();
                         }),
              IDOK);
    EXPECT_EQ(FieldText(devMode_->UserID), id) << "reopening and OK keep the id";
    EXPECT_EQ(FieldText(devMode_->AccountID), account);
  }
}

TEST_F(AccountingDialog, FreeTextIdsAreCutTo256Characters) {
  devMode_->AccountingChoiceCopy = 1;
  // 300 characters, with a quote at index 10 and a backslash at index 255. Index 255 is the last
  // character kept, so the cut falls right after it.
  std::u16string longId(300, u'q');
  longId[10] = u'"';
  longId[255] = u'\\';
  const std::u16string kept = longId.substr(0, 256);
  EXPECT_EQ(ShowDialog(*devMode_, kFreeText,
                       [&](DialogSession& session) {
                         session.type(IDC_ACCOUNTING_USER_ID, longId);
                         session.type(IDC_ACCOUNTING_ACCOUNT_ID, longId);
                         // The edit already limits the text to 256 characters before OK.
                         EXPECT_EQ(session.text(IDC_ACCOUNTING_USER_ID), kept);
                         session.ok();
                       }),
            IDOK);
  EXPECT_EQ(FieldText(devMode_->UserID), kept);
  EXPECT_EQ(FieldText(devMode_->AccountID), kept);
  EXPECT_EQ(ShowDialog(*devMode_, kFreeText,
                       [&](DialogSession& session) {
                         // A stored id of the full 256 characters comes back whole.
                         EXPECT_EQ(session.text(IDC_ACCOUNTING_USER_ID), kept) << "a full id shows whole";
                         session.cancel();
                       }),
            IDCANCEL);
}

TEST_F(AccountingDialog, NumericIdsKeepTheirDigitsOnly) {
  struct Case {
    std::u16string_view typed;
    std::u16string_view kept;
  };
  // Only digits survive, wherever they stand. "1234567890" has ten digits and keeps the first
  // nine.
  const Case cases[] = {
      {u"12a3", u"123"}, {u"a1b2c", u"12"}, {u"007", u"007"}, {u"4 5-6", u"456"}, {u"x", u""},
      {u"\"\\9", u"9"},  {u"1234567890", u"123456789"},  // nine digits at most
  };
  devMode_->AccountingChoiceCopy = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.typed));
    EXPECT_EQ(ShowDialog(*devMode_, kNumeric,
                         [&](DialogSession& session) {
                           session.type(IDC_ACCOUNTING_USER_NUMBER, c.typed);
                           session.type(IDC_ACCOUNTING_ACCOUNT_NUMBER, c.typed);
                           // The filter acts while typing, so the edit already shows the kept
                           // digits before OK.
                           EXPECT_EQ(session.text(IDC_ACCOUNTING_USER_NUMBER), c.kept);
                           EXPECT_EQ(session.text(IDC_ACCOUNTING_ACCOUNT_NUMBER), c.kept);
                           session.ok();
                         }),
              IDOK);
    // Both modes store into the same UserID and AccountID fields.
    EXPECT_EQ(FieldText(devMode_->UserID), c.kept);
    EXPECT_EQ(FieldText(devMode_->AccountID), c.kept);
  }
}

TEST_F(AccountingDialog, OkWritesEveryAccountingField) {
  struct Case {
    ModePair mode;
    int storedChoice;
    std::u16string_view user;
    std::u16string_view account;
    int writtenChoice;
  };
  // Each mode is covered with the box turned on from off, left on, and turned off just before OK.
  // Empty texts are stored empty.
  const Case cases[] = {
      {kFreeTextPair, 0, u"ann", u"p-9", 1},
      {kFreeTextPair, 1, u"bob", u"p-8", 1},
      {kFreeTextPair, 1, u"cy", u"p-7", 0},  // unchecked still stores the texts
      {kFreeTextPair, 0, u"", u"", 1},
      {kNumericPair, 0, u"11", u"22", 1},
      {kNumericPair, 1, u"33", u"44", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode.tickType) + " " + Utf8(c.user) + " " + std::to_string(c.writtenChoice));
    // A fresh DEVMODE for each case, so no earlier case leaks into this one.
    devMode_ = devmode_test::ZeroedDevMode();
    // Choice 7, NumJobs 2 and another user name are values that OK must overwrite.
    devMode_->AccountingChoice = 7;
    devMode_->AccountingChoiceCopy = c.storedChoice;
    devMode_->NumJobs = 2;
    SetTextField(devMode_->UserName, u"someone else");
    EXPECT_EQ(ShowDialog(*devMode_, c.mode.tickType,
                         [&](DialogSession& session) {
                           // The edits are disabled while the box is unchecked, so it is checked
                           // before typing.
                           if (c.storedChoice == 0) session.click(IDC_ACCOUNTING_ENABLE);  // to type
                           session.type(c.mode.userEdit, c.user);
                           session.type(c.mode.accountEdit, c.account);
                           if (c.writtenChoice == 0) session.click(IDC_ACCOUNTING_ENABLE);
                           session.ok();
                         }),
              IDOK);
    // OK writes the box state to both choice fields and sets NumJobs to 1, whatever was stored.
    EXPECT_EQ(devMode_->AccountingChoice, c.writtenChoice);
    EXPECT_EQ(devMode_->AccountingChoiceCopy, c.writtenChoice);
    EXPECT_EQ(devMode_->NumJobs, 1);
    // The stored user name is replaced with the fixture's name.
    EXPECT_EQ(FieldText(devMode_->UserName), accounting_test::kUserName);
    EXPECT_EQ(FieldText(devMode_->UserID), c.user);
    EXPECT_EQ(FieldText(devMode_->AccountID), c.account);
  }
}

TEST_F(AccountingDialog, CancelWritesNothing) {
  for (const ModePair& mode : {kFreeTextPair, kNumericPair}) {
    SCOPED_TRACE(mode.tickType);
    devMode_->AccountingChoice = 1;
    devMode_->AccountingChoiceCopy = 1;
    devMode_->NumJobs = 3;
    SetTextField(devMode_->UserName, u"stored name");
    SetTextField(devMode_->UserID, u"17");
    SetTextField(devMode_->AccountID, u"");
    // A byte snapshot of the whole structure; the compare below catches any field the dialog
    // touched.
    const auto before = devmode_test::ZeroedDevMode();
    std::memcpy(static_cast<void*>(before.get()), devMode_.get(), sizeof *before);
    EXPECT_EQ(ShowDialog(*devMode_, mode.tickType,
                         [&](DialogSession& session) {
                           // Typing, Default and toggling the box all change the dialog, and none
                           // of it may reach the DEVMODE on Cancel.
                           session.type(mode.userEdit, u"99");
                           session.click(IDC_ACCOUNTING_DEFAULT);
                           session.click(IDC_ACCOUNTING_ENABLE);
                           session.cancel();
                         }),
              IDCANCEL);
    EXPECT_EQ(std::memcmp(before.get(), devMode_.get(), sizeof *before), 0);
  }
}

TEST_F(AccountingDialog, EmptyStoredIdsShowZero) {
  struct Case {
    ModePair mode;
    std::u16string_view storedUser;
    std::u16string_view shownUser;
  };
  // An empty stored id shows as 0 in either mode, and OK then stores that 0. Ids with text show as
  // stored.
  const Case cases[] = {
      {kFreeTextPair, u"", u"0"},
      {kFreeTextPair, u"x\"7", u"x\"7"},
      {kNumericPair, u"", u"0"},
      {kNumericPair, u"815", u"815"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.storedUser));
    SetTextField(devMode_->UserID, c.storedUser);
    SetTextField(devMode_->AccountID, u"");
    EXPECT_EQ(ShowDialog(*devMode_, c.mode.tickType,
                         [&](DialogSession& session) {
                           EXPECT_EQ(session.text(c.mode.userEdit), c.shownUser);
                           // The account id is stored empty in every case, so it always shows 0.
                           EXPECT_EQ(Utf8(session.text(c.mode.accountEdit)), "0");
                           session.ok();
                         }),
              IDOK);
    EXPECT_EQ(FieldText(devMode_->UserID), c.shownUser);
    EXPECT_EQ(FieldText(devMode_->AccountID), u"0");
  }
}

TEST_F(AccountingDialog, DefaultZeroesBothIdsAndSwitchesAccountingOff) {
  for (const ModePair& mode : {kFreeTextPair, kNumericPair}) {
    SCOPED_TRACE(mode.tickType);
    devMode_->AccountingChoice = 1;
    devMode_->AccountingChoiceCopy = 1;
    SetTextField(devMode_->UserID, u"123");
    SetTextField(devMode_->AccountID, u"456");
    EXPECT_EQ(ShowDialog(*devMode_, mode.tickType,
                         [&](DialogSession& session) {
                           // Default acts at once, before OK: both edits become 0, the box is
                           // unchecked and the edits are disabled.
                           session.click(IDC_ACCOUNTING_DEFAULT);
                           EXPECT_EQ(Utf8(session.text(mode.userEdit)), "0");
                           EXPECT_EQ(Utf8(session.text(mode.accountEdit)), "0");
                           EXPECT_FALSE(session.checked(IDC_ACCOUNTING_ENABLE));
                           EXPECT_FALSE(session.enabled(mode.userEdit));
                           EXPECT_FALSE(session.enabled(mode.accountEdit));
                           session.ok();
                         }),
              IDOK);
    // OK then writes the defaulted state: accounting off in both choice fields and both ids 0.
    EXPECT_EQ(devMode_->AccountingChoice, 0);
    EXPECT_EQ(devMode_->AccountingChoiceCopy, 0);
    EXPECT_EQ(devMode_->NumJobs, 1);
    EXPECT_EQ(FieldText(devMode_->UserID), u"0");
    EXPECT_EQ(FieldText(devMode_->AccountID), u"0");
  }
}

// Help comes from the help control of the machine, which records the topics it is asked to show.
class AccountingDialogHelp : public AccountingDialog {
 protected:
  // Places the built hhctrl.ocx at the System32 path of the mapped file system, so the dialog's
  // help loads it. Overwriting lets a rerun replace an earlier copy.
  void SetUp() override {
    AccountingDialog::SetUp();
    const auto from = winplat::map_path(accounting_test::Built("hhctrl.ocx"));
    const auto to = winplat::map_path(u"C:\\Windows\\System32\\hhctrl.ocx");
    ASSERT_TRUE(from && to);
    std::filesystem::create_directories(to->parent_path());
    std::filesystem::copy_file(*from, *to, std::filesystem::copy_options::overwrite_existing);
  }
  void TearDown() override {
    ReleaseHelpControl();
    AccountingDialog::TearDown();
  }

  // The topics shown since the last call.
  std::vector<std::u16string> ShownTopics() {
    std::vector<std::u16string> topics;
    const std::vector<winplat::ui::ShellCall> calls = driver().shell_calls();
    // Starts after the calls counted last time, so each case sees only its own topics.
    for (std::size_t i = seenCalls_; i < calls.size(); ++i) {
      // Only HtmlHelpW calls count, and each records its topic as the call's file.
      if (calls[i].call == "HtmlHelpW") topics.push_back(calls[i].file);
    }
    seenCalls_ = calls.size();
    return topics;
  }

 private:
  std::size_t seenCalls_ = 0;
};

TEST_F(AccountingDialogHelp, HelpAndContextMenuOpenTheControlsTopic) {
  // A topic is the help file, a page inside it and, after '>', the help window to use.
  const std::u16string idsTopic = std::u16string(accounting_test::kHelpFile) + u"::/JVFYK_LA-M022796.htm>second";
  const std::u16string defaultTopic = std::u16string(accounting_test::kHelpFile) + u"::/JVFYK_LA-M028595.htm>second";
  struct Case {
    int tickType;
    int control;
    const std::u16string* topic;  // null: no topic
  };
  // Enable, the edits and the user name share the ids topic. Default has its own topic, and OK and
  // the group box have none.
  const Case cases[] = {
      {kFreeText, IDC_ACCOUNTING_ENABLE, &idsTopic},         {kFreeText, IDC_ACCOUNTING_USER_ID, &idsTopic},
      {kFreeText, IDC_ACCOUNTING_USER_NAME, &idsTopic},      {kFreeText, IDC_ACCOUNTING_ACCOUNT_ID, &idsTopic},
      {kFreeText, IDC_ACCOUNTING_DEFAULT, &defaultTopic},    {kNumeric, IDC_ACCOUNTING_USER_NUMBER, &idsTopic},
      {kNumeric, IDC_ACCOUNTING_ACCOUNT_NUMBER, &idsTopic},  {kFreeText, IDOK, nullptr},
      {kNumeric, IDC_ACCOUNTING_USER_GROUP, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    // Expected twice: once for the help request and once for the context menu.
    const std::vector<std::u16string> expected =
        c.topic ? std::vector<std::u16string>{*c.topic, *c.topic} : std::vector<std::u16string>{};
    EXPECT_EQ(ShowDialog(*devMode_, c.tickType,
                         [&](DialogSession& session) {
                           session.help(c.control);
                           // The control's handle in wParam selects the topic; the point is in
                           // screen coordinates.
                           SendMessageW(session.handle(), WM_CONTEXTMENU,
                                        reinterpret_cast<WPARAM>(session.item(c.control)), MAKELPARAM(5, 5));
                           session.cancel();
                         }),
              IDCANCEL);
    // A control without a topic makes no HtmlHelpW call at all.
    EXPECT_EQ(ShownTopics(), expected);
  }
}

}  // namespace
