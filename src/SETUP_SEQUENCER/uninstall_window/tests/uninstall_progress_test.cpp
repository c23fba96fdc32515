// The removal's progress rows, the finish pages' answers with the restart question, and a window the user
// ends without an answer.

#include "error_dialog/error_dialog_ids.h"
#include "error_dialog/error_message_dlg.h"
#include "uninstall_window_test_support.h"

namespace uninstall_test {
namespace {

// Tests the uninstall window's progress rows, its finish pages and a window the user ends without
// a button. In each test a script queued for the window plays the user and tells pages apart by
// their painted titles. The test thread plays the session: it drives steps through the wizard link
// and checks the state codes and answers they return. ProgressRow and ProgressRows turn the
// progress list into comparable values: the image index, the component and the status.
struct ProgressRow {
  int image;
  std::string component;
  std::string status;
  bool operator==(const ProgressRow&) const = default;
};

// Lets gtest print both whole row vectors when the comparison in the first test fails.
std::ostream& operator<<(std::ostream& out, const ProgressRow& row) {
  return out << "{" << row.image << ", " << row.component << ", " << row.status << "}";
}

// Reads each row's small-image index with LVIF_IMAGE, and the texts of columns 1 and 2 as UTF-8;
// column 0 is inserted with empty text, so it is not read. An empty list gives an empty vector.
std::vector<ProgressRow> ProgressRows(const DialogSession& s) {
  const HWND list = s.item(IDC_UNSETUP_PROGRESS);
  std::vector<ProgressRow> rows;
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    rows.push_back({item.iImage, Utf8(CellText(list, row, 1)), Utf8(CellText(list, row, 2))});
  }
  return rows;
}

TEST_F(UninstallWindowTest, EachRefreshAddsARowForTheComponentRemovedLast) {
  std::vector<ProgressRow> rows;
  ExpectUser([&](DialogSession& s) {
    Await(s, kTitleConfirmation);
    s.click(IDC_UNSETUP_NEXT);
    Await(s, kTitleProgress);
    // Cancel wakes only when the uninstall-page command repeats on the progress page, which is the
    // call after every refresh, so all five rows are in when they are read.
    s.wait_until([&] { return s.enabled(IDC_UNSETUP_CANCEL); }, "the end of the removal");
    rows = ProgressRows(s);
    // Icons 295 (removed) and 296 (error).
    const auto images =
        reinterpret_cast<HIMAGELIST>(SendMessageW(s.item(IDC_UNSETUP_PROGRESS), LVM_GETIMAGELIST, LVSIL_SMALL, 0));
    // The removed icon sits at index 0 and the error icon at index 1, which is the image column of
    // the expected rows.
    EXPECT_EQ(ImageList_GetImageCount(images), 2);
    // On the progress page the Cancel button answers Next.
    s.click(IDC_UNSETUP_CANCEL);
    s.wait_until_ended();
  });

  context_->m_pPrintersToRemove = new CPrinterRecordList;
  CPrinterRecord* hall = context_->m_pPrintersToRemove->Append(*InstalledPrinter(u"Hall"));
  CPrinterRecord* plotter = context_->m_pPrintersToRemove->Append(*InstalledPrinter(u"Plotter"));
  // The unused driver's rows show its model name followed by the translated unused-driver suffix.
  CDriverRecord* orphan = OrphanDriver(context_->m_pDriversx64);
  ASSERT_NE(orphan, nullptr);

  EXPECT_EQ(ShowWizardPage(link_, kStepConfirmation, false), 2);
  EXPECT_EQ(ShowWizardPage(link_, kStepUninstallation, true), 2);
  // What the removal leaves in the context before each refresh: the printer or the driver's model it worked
  // on, and its error code. Refreshes answer the result as it stands.
  struct Removal {
    CPrinterRecord* printer;
    CModel* model;
    std::int32_t errorCode;
  };
  // The window checks the printer before the model. Hall with code 0 gives a removed row. Plotter
  // with 21 gives an error row whose "%s" takes the printer's name. The driver's model with 22
  // gives an error row, and then with 0 a removed row. Neither set, with 21, gives an empty
  // component.
  for (const Removal& removal :
       {Removal{hall, nullptr, 0}, Removal{plotter, nullptr, 21}, Removal{nullptr, orphan->m_pModel, 22},
        Removal{nullptr, orphan->m_pModel, 0}, Removal{nullptr, nullptr, 21}}) {
    context_->m_pPrinterToInstall = removal.printer;
    context_->m_pSelectedModel = removal.model;
    context_->m_nErrorCode = removal.errorCode;
    // The result is preset so the test can show that a refresh hands back the link's result as it
    // stands rather than setting one.
    link_.m_nResult = 42;
    EXPECT_EQ(RefreshWizardPage(link_), 42);
  }
  // The list's entries are not the context's to delete.
  context_->m_pPrinterToInstall = nullptr;
  context_->m_pSelectedModel = nullptr;
  EXPECT_EQ(ShowWizardPage(link_, kStepUninstallation, false), 2);
  StopWizardThread(link_);

  const std::vector<ProgressRow> expected = {
      {0, "Hall", "Removed"},
      {1, "Plotter", "Error - Plotter cannot be un-installed yet."},
      {1, "Jiv CW 3600 (unused driver)", "Error - Error removing printer"},
      {0, "Jiv CW 3600 (unused driver)", "Removed"},
      {1, "", "Error -  cannot be un-installed yet."},  // no component: its "%s" goes
  };
  EXPECT_EQ(rows, expected);
}

TEST_F(UninstallWindowTest, TheFinishPagesAnswerBackAndCloseAndAskForTheRestart) {
  struct Case {
    const char* what;
    std::int32_t outcome;
    std::int32_t removalResult;
    std::uint8_t rebootNeeded;
    const char* title;
    int button;
    int restartAnswer;  // 0: no question expected
    std::int32_t state;
    std::int32_t restartChoice;
  };
  // The restart question is asked only on the completed page when the removal result is 2 and a
  // reboot is needed. Result 1, or no reboot, closes without asking. On the cancelled page Back
  // answers 4 and Close answers 5.
  const Case cases[] = {
      {"cancelled, Back", 2, 0, 0, kTitleCancelled, IDC_UNSETUP_NEXT, 0, 4, 0},
      {"cancelled, Close", 2, 0, 0, kTitleCancelled, IDC_UNSETUP_CANCEL, 0, 5, 0},
      {"completed, restart now", 0, 2, 1, kTitleCompleted, IDC_UNSETUP_CANCEL, IDC_SETUP_RESTART_NOW, 5,
       kErrorDialogRestartNow},
      {"completed, restart later", 0, 2, 1, kTitleCompleted, IDC_UNSETUP_CANCEL, IDC_SETUP_RESTART_LATER, 5,
       kErrorDialogRestartLater},
      {"completed, something remains", 0, 1, 1, kTitleCompleted, IDC_UNSETUP_CANCEL, 0, 5, 0},
      {"completed, no restart", 0, 2, 0, kTitleCompleted, IDC_UNSETUP_CANCEL, 0, 5, 0},
      {"not complete", 1, 1, 1, kTitleIncomplete, IDC_UNSETUP_CANCEL, 0, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own link and therefore its own wizard thread and handles; only the
    // fixture's context is shared.
    CWizardLink link;
    link.m_pContext = context_.get();
    context_->m_eStepOutcome = c.outcome;
    context_->m_eRemovalResult = c.removalResult;
    context_->m_bRebootNeeded = c.rebootNeeded;
    ExpectUser([&](DialogSession& s) {
      Await(s, c.title);
      s.click(c.button);
      s.wait_until_ended();
    });
    // The error dialog's script is queued only for the restart cases. Having no scripts left
    // afterwards shows the question was shown there and answered.
    if (c.restartAnswer) {
      driver().expect_dialog({.template_id = IDD_SETUP_ERROR},
                             [&](DialogSession& s) { s.click(c.restartAnswer); });
    }
    EXPECT_EQ(ShowWizardPage(link, kStepFinish, false), c.state);
    // The choice is the question's result, and it stays 0 when no question was asked.
    EXPECT_EQ(link.m_answers.m_nRestartChoice, c.restartChoice);
    StopWizardThread(link);
    CloseWizardHandles(link);
    EXPECT_EQ(driver().scripts_left(), 0u);
  }
}

TEST_F(UninstallWindowTest, WithoutAContextTheFinishIsTheCompletedPageAndCloseAsksNothing) {
  // Without a context the window asks no restart question. The printers page then has no rows to
  // show.
  CWizardLink link;
  std::vector<std::string> rows;
  ExpectUser([&](DialogSession& s) {
    Await(s, kTitleCompleted);
    s.click(IDC_UNSETUP_CANCEL);
    Await(s, kTitlePrinters);
    rows = ChoiceRows(s);
    s.click(IDC_UNSETUP_CANCEL);
    s.wait_until_ended();
  });
  EXPECT_EQ(ShowWizardPage(link, kStepFinish, false), 5);
  EXPECT_EQ(ShowWizardPage(link, kStepPrinterList, false), 1);
  StopWizardThread(link);
  CloseWizardHandles(link);
  EXPECT_TRUE(rows.empty());
}

TEST_F(UninstallWindowTest, EscapeOrTheCloseCommandEndTheWindowAndEveryLaterRequestStops) {
  struct Case {
    const char* what;
    WizardStepKind kind;
    const char* title;
    bool escape;
  };
  for (const Case& c : {Case{"Escape on the printers page", kStepPrinterList, kTitlePrinters, true},
                        Case{"close command on the confirmation page", kStepConfirmation, kTitleConfirmation, false},
                        Case{"Escape on the cancelled page", kStepFinish, kTitleCancelled, true}}) {
    SCOPED_TRACE(c.what);
    // Outcome 2 makes the finish step show the cancelled page.
    context_->m_eStepOutcome = 2;
    // A fresh one-printer list gives the printers page a row in every case.
    delete context_->m_pPrintersToRemove;
    context_->m_pPrintersToRemove = new CPrinterRecordList;
    context_->m_pPrintersToRemove->Append(*InstalledPrinter(u"Hall"));
    CWizardLink link;
    link.m_pContext = context_.get();
    ExpectUser([&](DialogSession& s) {
      Await(s, c.title);
      if (c.escape) {
        s.press_key(VK_ESCAPE);
      } else {
        SendMessageW(s.handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
      }
    });
    EXPECT_EQ(ShowWizardPage(link, c.kind, false), 5);
    // A zero timeout proves the thread had already ended when the show returned. The later show
    // and refresh then answer 5 with no window.
    EXPECT_EQ(WaitForSingleObject(link.m_hThread, 0), WAIT_OBJECT_0) << "the wizard thread has ended";
    EXPECT_EQ(ShowWizardPage(link, kStepDriverList, false), 5);
    EXPECT_EQ(RefreshWizardPage(link), 5);
    StopWizardThread(link);
    CloseWizardHandles(link);
  }
}

}  // namespace
}  // namespace uninstall_test
