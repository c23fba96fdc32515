// The session thread's requests against a wizard window on its own thread, played by a scripted user.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "base/modules.h"
#include "base/sync.h"
#include "context/setup_context.h"
#include "test_window_ids.h"
#include "test_wizard_window.h"
#include "testing/machine_root_fixture.h"
#include "ui_test_support.h"
#include "wizard/wizard_link.h"
#include "wizard/wizard_window.h"

namespace {

using winplat::ui::DialogSession;

// What the user does with each page the window shows, in order.
enum class Act { Back, Next, Stay, Escape, Close };

// An empty control, meaning nothing shown yet, reads as -1, so a wait for a count of 1 or more
// keeps waiting.
int Number(const std::u16string& text) { return text.empty() ? -1 : std::stoi(winplat::to_utf8(text)); }

class WizardProtocolTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    const auto path = winplat::testing::test_bin_dir() / "wizard_test_window" / "wizardtestwindow.dll";
    // The library is loaded for each test; TearDown clears the window's module before templates_
    // frees it through FreeLibrary.
    templates_.reset(LoadLibraryW(winplat::to_windows_path(path).c_str()));
    ASSERT_NE(templates_, nullptr) << GetLastError();
    CTestWizardWindow::SetTemplateModule(templates_.get());
    CTestWizardWindow::ForgetShown();
    // Both modes get the test window; the previous makers are kept so TearDown can put them back.
    installFactory_ = SetWizardWindowFactory(WizardKind::Install, &CTestWizardWindow::Make);
    uninstallFactory_ = SetWizardWindowFactory(WizardKind::Uninstall, &CTestWizardWindow::Make);
    // Setup mode 1 makes IsInstallSession true, so requests use the install page table and the
    // install maker; Uninstalling switches the mode to 2.
    context_ = std::make_unique<CSetupContext>(nullptr, nullptr, nullptr, 1);
    context_->m_eSetupMode = 1;
    link_.m_pContext = context_.get();
  }

  void TearDown() override {
    // Stop comes before close because StopWizardThread waits on the thread handle that
    // CloseWizardHandles clears; in a test that already stopped, it returns at once.
    StopWizardThread(link_);
    CloseWizardHandles(link_);
    context_.reset();
    SetWizardWindowFactory(WizardKind::Install, installFactory_);
    SetWizardWindowFactory(WizardKind::Uninstall, uninstallFactory_);
    CTestWizardWindow::SetTemplateModule(nullptr);
    templates_.reset();
    UiTest::TearDown();
  }

  // The user of the wizard window: acts once for each page shown, then waits for the window's end. A page
  // that was shown and left again before the user looked is acted on no more.
  void ExpectUser(std::vector<Act> acts) {
    // Captures acts by value, so the script keeps its own copy of the turns.
    driver().expect_dialog({.template_id = IDD_TEST_WIZARD}, [acts](DialogSession& s) {
      for (std::size_t turn = 0; turn < acts.size(); ++turn) {
        // Turn 0 waits for a show count of 1, turn 1 for a count of 2, and so on.
        const int shown = static_cast<int>(turn) + 1;
        s.wait_until([&] { return Number(s.text(IDC_TEST_SHOWN)) >= shown; }, "page " + std::to_string(shown));
        switch (acts[turn]) {
          case Act::Back:
            s.click(IDC_TEST_BACK);
            break;
          case Act::Next:
            s.click(IDC_TEST_NEXT);
            break;
          case Act::Stay:
            break;
          case Act::Escape:
            s.press_key(VK_ESCAPE);
            // Escape and the close command both end the dialog with IDCANCEL, so the script
            // returns instead of waiting for the end.
            return;
          case Act::Close:
            SendMessageW(s.handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
            return;
        }
      }
      // After its last act the user leaves the end to the session, for example StopWizardThread's
      // end command.
      s.wait_until_ended();
    });
  }

  void Uninstalling() { context_->m_eSetupMode = 2; }

  // A zero timeout only polls: this is true once the wizard thread has exited.
  bool ThreadEnded() const { return WaitForSingleObject(link_.m_hThread, 0) == WAIT_OBJECT_0; }

  std::unique_ptr<std::remove_pointer_t<HMODULE>, decltype(&FreeLibrary)> templates_{nullptr, &FreeLibrary};
  WizardWindowFactory installFactory_ = nullptr;
  WizardWindowFactory uninstallFactory_ = nullptr;
  std::unique_ptr<CSetupContext> context_;
  CWizardLink link_;
};

TEST_F(WizardProtocolTest, TheFirstRequestStartsTheWindowAndAnswersWithThePagesOwnAnswer) {
  ExpectUser({Act::Back, Act::Next});

  // The licence step maps to page 0, which OnInitDialog shows with command 0; the first request
  // blocks until the user's Back stores 4 and signals.
  EXPECT_EQ(ShowWizardPage(link_, kStepLicence, false), 4) << "the user's answer, not an acknowledgement";
  EXPECT_EQ(link_.m_bStarted, 1);
  ASSERT_NE(link_.m_hThread, nullptr);
  EXPECT_FALSE(ThreadEnded());
  EXPECT_NE(link_.m_hWindow, nullptr);
  // Later install requests also send command 0, so Shown records {1, 0}; Next answers 2.
  EXPECT_EQ(ShowWizardPage(link_, kStepInstallationMode, false), 2);
  EXPECT_EQ(link_.m_nPageId, kPageInstallationMode);

  StopWizardThread(link_);
  EXPECT_TRUE(ThreadEnded());
  // The end command ends the dialog with IDOK.
  EXPECT_EQ(CTestWizardWindow::LastEnd(), IDOK);
  EXPECT_EQ(CTestWizardWindow::Shown(), (std::vector<ShownPage>{{0, 0}, {1, 0}}));
}

TEST_F(WizardProtocolTest, TheUninstallWindowIsAskedWithItsOwnCommand) {
  Uninstalling();
  ExpectUser({Act::Next, Act::Back});

  EXPECT_EQ(ShowWizardPage(link_, kStepPrinterList, false), 2);
  EXPECT_EQ(ShowWizardPage(link_, kStepDriverList, false), 4);

  StopWizardThread(link_);
  // The first page comes up through OnInitDialog with command 0; only later waiting uninstall
  // requests send 104.
  EXPECT_EQ(CTestWizardWindow::Shown(), (std::vector<ShownPage>{{16, 0}, {17, 104}}));
}

TEST_F(WizardProtocolTest, ANoWaitRequestAnswersOnceThePageIsShown) {
  Uninstalling();
  // The progress page is shown without waiting, then asked for again and answered.
  ExpectUser({Act::Next, Act::Stay, Act::Back});

  EXPECT_EQ(ShowWizardPage(link_, kStepConfirmation, false), 2);
  // With noWait the request sends command 0 even when uninstalling and answers 2 without waiting;
  // the Stay turn leaves this page unanswered.
  EXPECT_EQ(ShowWizardPage(link_, kStepUninstallation, true), 2);
  EXPECT_EQ(link_.m_nResult, 2);
  // The same page asked again goes out with 104, and the user's third act, Back, answers it.
  EXPECT_EQ(ShowWizardPage(link_, kStepUninstallation, false), 4) << "the user's answer to the page asked again";

  StopWizardThread(link_);
  EXPECT_EQ(CTestWizardWindow::Shown(), (std::vector<ShownPage>{{18, 0}, {19, 0}, {19, 104}}));
}

TEST_F(WizardProtocolTest, AnAcknowledgementMakesTheWindowBusyUntilItsNextPage) {
  ExpectUser({Act::Next, Act::Back});
  ASSERT_EQ(ShowWizardPage(link_, kStepLicence, false), 2);
  CTestWizardWindow* window = CTestWizardWindow::LastMade();
  // After Next the answer is pending, but IsBusy reports only the busy flag, which is still false.
  EXPECT_FALSE(window->IsBusy());

  // The acknowledgement sets the busy flag; the next show request clears it through
  // ResetBusyCursor.
  AcknowledgeWizardAnswer(link_);
  EXPECT_TRUE(window->IsBusy());
  EXPECT_EQ(ShowWizardPage(link_, kStepInstallationMode, false), 4);
  EXPECT_FALSE(window->IsBusy());

  StopWizardThread(link_);
}

TEST_F(WizardProtocolTest, AnAcknowledgementsSignalAnswersNoLaterRequest) {
  // The user ends the window instead of answering the page after the acknowledgement: only the thread's end
  // may release that request, never the signal of the acknowledgement that nobody waited for.
  ExpectUser({Act::Next, Act::Escape});
  ASSERT_EQ(ShowWizardPage(link_, kStepLicence, false), 2);

  AcknowledgeWizardAnswer(link_);
  // Each request resets the event before sending, so the unwaited acknowledgement signal is gone
  // and only the thread's end after Escape releases this wait, with 5.
  EXPECT_EQ(ShowWizardPage(link_, kStepInstallationMode, false), 5);
}

TEST_F(WizardProtocolTest, ARefreshUpdatesThePageAndKeepsTheResult) {
  ExpectUser({Act::Back});
  ASSERT_EQ(ShowWizardPage(link_, kStepInstallation, false), 4);
  CTestWizardWindow* window = CTestWizardWindow::LastMade();

  // A refresh calls RefreshPage and signals without storing a result, so the request returns the 4
  // left by the earlier Back.
  EXPECT_EQ(RefreshWizardPage(link_), 4);
  EXPECT_EQ(RefreshWizardPage(link_), 4);
  EXPECT_EQ(window->Refreshes(), 2);

  StopWizardThread(link_);
  // Refreshes add nothing to Shown: only ShowPage appends.
  EXPECT_EQ(CTestWizardWindow::Shown(), (std::vector<ShownPage>{{13, 0}}));
}

TEST_F(WizardProtocolTest, StopEndsTheWindowAndTheHandlesClose) {
  ExpectUser({Act::Next});
  ASSERT_EQ(ShowWizardPage(link_, kStepLicence, false), 2);

  StopWizardThread(link_);
  EXPECT_TRUE(ThreadEnded());
  EXPECT_EQ(CTestWizardWindow::LastEnd(), IDOK);
  // The first close returns the outcome of closing the event, which is non-zero; the second finds
  // no handles and returns 0.
  EXPECT_NE(CloseWizardHandles(link_), 0);
  EXPECT_EQ(link_.m_hThread, nullptr);
  EXPECT_EQ(link_.m_hEvent, nullptr);
  EXPECT_EQ(CloseWizardHandles(link_), 0);
}

TEST_F(WizardProtocolTest, AStopWithoutAStartedWizardReturnsAtOnce) {
  // Without a thread handle StopWizardThread returns at once, and there is no event to close.
  StopWizardThread(link_);
  EXPECT_EQ(CloseWizardHandles(link_), 0);
  EXPECT_EQ(link_.m_bStarted, 0);
}

// A window the user ended without an answer (Escape, or the system close command) releases the waiting
// request, and every later one, with 5; nothing more reaches the window.
struct EndCase {
  const char* name;
  Act end;
  bool onFirstPage;
};
// Each end is tried on the first page the window shows and on the page after one Next.
const EndCase kEndCases[] = {
    {"Escape on the first page", Act::Escape, true},
    {"Escape on a later page", Act::Escape, false},
    {"close command on the first page", Act::Close, true},
    {"close command on a later page", Act::Close, false},
};

TEST_F(WizardProtocolTest, AWindowEndedByTheUserReleasesEveryLaterRequestWithStop) {
  for (const EndCase& c : kEndCases) {
    SCOPED_TRACE(c.name);
    // Each case closes the previous case's handles and starts from a fresh link, whose cleared
    // m_bStarted makes the next request start a new thread.
    CloseWizardHandles(link_);
    link_ = CWizardLink{};
    link_.m_pContext = context_.get();
    CTestWizardWindow::ForgetShown();
    ExpectUser(c.onFirstPage ? std::vector<Act>{c.end} : std::vector<Act>{Act::Next, c.end});

    if (!c.onFirstPage) {
      EXPECT_EQ(ShowWizardPage(link_, kStepLicence, false), 2);
    }
    // On the first page this request starts the thread, so the window ends on the installation
    // mode page either way.
    EXPECT_EQ(ShowWizardPage(link_, kStepInstallationMode, false), 5);
    EXPECT_TRUE(ThreadEnded());
    EXPECT_EQ(CTestWizardWindow::LastEnd(), IDCANCEL);
    // Once the thread has ended, waiting and no-wait requests and refreshes answer 5 without
    // sending, and acknowledge and stop return at once.
    EXPECT_EQ(ShowWizardPage(link_, kStepInstallation, false), 5);
    EXPECT_EQ(ShowWizardPage(link_, kStepInstallation, true), 5);
    EXPECT_EQ(RefreshWizardPage(link_), 5);
    AcknowledgeWizardAnswer(link_);
    StopWizardThread(link_);
    // Only the pages shown before the end are recorded: one on the first page, two otherwise.
    EXPECT_EQ(CTestWizardWindow::Shown().size(), c.onFirstPage ? 1u : 2u) << "no page shown after the window ended";
  }
}

// A wizard thread that never starts, or ends without ever showing a window, answers 5 to its first request
// and every later one.
struct NoWindowCase {
  const char* name;
  WizardWindowFactory factory;
  bool eventNameTaken;  // an object of another kind holds the event's name, so the thread never starts
};
const NoWindowCase kNoWindowCases[] = {
    {"no window for the mode", nullptr, false},
    {"a window whose dialog cannot be made", &CTestWizardWindow::MakeWithoutTemplate, false},
    {"the event cannot be made", &CTestWizardWindow::Make, true},
};

TEST_F(WizardProtocolTest, AWizardThatNeverShowsAWindowAnswersStop) {
  for (const NoWindowCase& c : kNoWindowCases) {
    SCOPED_TRACE(c.name);
    CloseWizardHandles(link_);
    link_ = CWizardLink{};
    link_.m_pContext = context_.get();
    // Only the install maker is replaced, because the context is in install mode.
    SetWizardWindowFactory(WizardKind::Install, c.factory);
    // A mutex that holds the event's name makes CreateEventW fail, so StartWizardThread creates no
    // thread.
    const HANDLE nameHolder = c.eventNameTaken ? CreateMutexW(nullptr, FALSE, u"Local\\Action_Done") : nullptr;

    // The first request still marks the link started and returns 5: either the thread ends without
    // a window, or WaitForWizardAnswer has no handles to wait on.
    EXPECT_EQ(ShowWizardPage(link_, kStepLicence, false), 5);
    EXPECT_EQ(link_.m_nResult, 5);
    EXPECT_EQ(link_.m_bStarted, 1);
    EXPECT_EQ(ShowWizardPage(link_, kStepInstallationMode, false), 5);
    EXPECT_EQ(ShowWizardPage(link_, kStepInstallation, true), 5);
    EXPECT_EQ(RefreshWizardPage(link_), 5);
    AcknowledgeWizardAnswer(link_);
    StopWizardThread(link_);
    EXPECT_TRUE(!link_.m_hThread || ThreadEnded());
    // Only the case where the event name is taken leaves no thread handle.
    EXPECT_EQ(link_.m_hThread == nullptr, c.eventNameTaken);
    if (nameHolder) CloseHandle(nameHolder);
  }
  // No case reached ShowPage.
  EXPECT_TRUE(CTestWizardWindow::Shown().empty());
}

}  // namespace
