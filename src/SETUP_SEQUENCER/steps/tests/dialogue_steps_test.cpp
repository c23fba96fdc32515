// The licence and installation-mode steps: their pages answered by a scripted user on the install window,
// the reactions to Next, Back and Cancel, the mode switch that shows the page again, and the silent variants.

#include <atomic>
#include <functional>

#include "error_dialog/error_dialog_ids.h"
#include "install_window/install_window_ids.h"
#include "steps/installation_mode_step.h"
#include "steps/license_step.h"
#include "steps_test_support.h"

namespace steps_test {
namespace {

using Script = std::function<void(DialogSession&)>;

// Blocks the scripted user until the page control is visible, so clicks never reach a page still
// being built.
void WaitVisible(DialogSession& s, int control) {
  s.wait_until([&] { return s.visible(control); }, "control " + std::to_string(control) + " shown");
}

enum class Kind { kLicence, kMode };

// One answer to a page and what the step must leave: its state code, the context's outcome, and
// whether the success line was logged.
struct AnswerCase {
  const char* what;
  Kind kind;
  int control;
  std::int32_t stateCode;
  std::int32_t outcome;
  bool logged;  // the success line
};

// Each test runs steps against one install context whose installation type starts at 1, so a
// changed type shows the step wrote it.
class DialogueStepsTest : public StepsTest {
 protected:
  void SetUp() override {
    StepsTest::SetUp();
    context_ = InstallContext(velnor_test::kPackagex86, velnor_test::kPackagex64);
    context_->m_eInstallationType = 1;
  }
  void TearDown() override {
    EndWizard();
    context_.reset();
    StepsTest::TearDown();
  }

  // Picks the UI or silent variant of either step and runs it on the shared context.
  std::unique_ptr<CStep> Run(Kind kind, bool silent) {
    if (kind == Kind::kLicence) {
      if (silent) return RunStep<CSilentLicenseStep>(*context_);
      return RunStep<CUILicenseStep>(*context_);
    }
    if (silent) return RunStep<CSilentInstallationModeStep>(*context_);
    return RunStep<CUIInstallationModeStep>(*context_);
  }

  std::unique_ptr<CSetupContext> context_;
};

// Both steps log lines that start with these prefixes, so the test filters the log by them.
std::u16string_view LinePrefix(Kind kind) {
  return kind == Kind::kLicence ? u"License Step: " : u"Installation mode Step: ";
}
std::u16string SuccessLine(Kind kind) { return std::u16string(LinePrefix(kind)) + u"SUCCESS"; }

TEST_F(DialogueStepsTest, NextBackAndCancelEndTheStepWithTheirOutcomes) {
  const AnswerCase cases[] = {
      {"licence accepted", Kind::kLicence, IDC_WIZ_NEXT, kStateNext, kOutcomeSucceeded, true},
      {"licence Back", Kind::kLicence, IDC_WIZ_BACK, kStateBack, kOutcomeSucceeded, false},
      {"licence Cancel", Kind::kLicence, IDC_WIZ_CANCEL, kStateFinishNow, kOutcomeCancelled, false},
      {"mode Next", Kind::kMode, IDC_WIZ_NEXT, kStateNext, kOutcomeSucceeded, true},
      {"mode Back", Kind::kMode, IDC_WIZ_BACK, kStateBack, kOutcomeSucceeded, false},
      {"mode Cancel", Kind::kMode, IDC_WIZ_CANCEL, kStateFinishNow, kOutcomeCancelled, false},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a closed wizard and an empty log, so no earlier case's page or lines
    // leak in.
    EndWizard();
    ClearLog();
    // Preset to failed, so a succeeded outcome proves this step wrote it; Cancel must overwrite it
    // with cancelled.
    context_->m_eStepOutcome = kOutcomeFailed;
    // The licence page is recognised by its agreement control and the mode page by its first
    // choice.
    const int page = c.kind == Kind::kLicence ? IDC_WIZ_AGREEMENT : IDC_WIZ_CHOICE1;
    ExpectUser([&](DialogSession& s) {
      WaitVisible(s, page);
      s.click(c.control);
      // The script ends only after the window shows the answer was taken, so the step's
      // acknowledge has happened.
      s.wait_until([&] { return Views(s).IsBusy(); }, "the answer acknowledged");
    });
    const std::unique_ptr<CStep> step = Run(c.kind, false);
    EXPECT_EQ(step->m_nStateCode, c.stateCode);
    EXPECT_EQ(context_->m_eStepOutcome, c.outcome);
    // Next, Back and Cancel are not the type-chosen answer, so OnPageAnswer never copies a type
    // into the context.
    EXPECT_EQ(context_->m_eInstallationType, 1);
    // Only Next reaches OnSuccess; Back and Cancel return from the page loop without writing a
    // line.
    const std::vector<std::u16string> expected =
        c.logged ? std::vector<std::u16string>{SuccessLine(c.kind)} : std::vector<std::u16string>{};
    EXPECT_EQ(LinesStartingWith(LinePrefix(c.kind)), expected);
  }
}

TEST_F(DialogueStepsTest, AnAcceptedLicenceAfterAnEarlierErrorLeavesTheFailedOutcome) {
  // With an error code already set, CLicenseStep::OnSuccess logs SUCCESS and then sets the failed
  // outcome.
  context_->m_nErrorCode = 35;
  ExpectUser([](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_AGREEMENT);
    s.click(IDC_WIZ_NEXT);
  });
  const std::unique_ptr<CStep> step = Run(Kind::kLicence, false);
  EXPECT_EQ(step->m_nStateCode, kStateNext);
  EXPECT_EQ(context_->m_eStepOutcome, kOutcomeFailed);
  EXPECT_EQ(LinesStartingWith(u"License Step: "), std::vector<std::u16string>{u"License Step: SUCCESS"});
}

TEST_F(DialogueStepsTest, AWizardThatIsGoneFailsTheStep) {
  ExpectUser([](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_AGREEMENT);
    // Closing the dialog itself leaves the stop state code. That is neither Next, Back nor Cancel,
    // so the default branch runs OnFailure and logs FAILED.
    EndDialog(s.handle(), IDCANCEL);
  });
  const std::unique_ptr<CStep> step = Run(Kind::kLicence, false);
  EXPECT_EQ(step->m_nStateCode, kStateStop);
  EXPECT_EQ(context_->m_eStepOutcome, kOutcomeFailed);
  EXPECT_EQ(LinesStartingWith(u"License Step: "), std::vector<std::u16string>{u"License Step: FAILED"});
}

struct SwitchCase {
  int radio;
  std::int32_t installationType;
};

TEST_F(DialogueStepsTest, AnotherModeIsTakenAndItsPageShownAgainUntilNext) {
  const SwitchCase cases[] = {{IDC_WIZ_CHOICE2, 2}, {IDC_WIZ_CHOICE3, 3}};
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.installationType);
    EndWizard();
    ClearLog();
    context_->m_eInstallationType = 1;
    context_->m_eUpgradeScenariox86 = 2;  // the upgrade is offered
    // Written from the user script's thread and read by the test afterwards, hence atomic.
    std::atomic<std::uint32_t> answers{0};
    ExpectUser([&](DialogSession& s) {
      WaitVisible(s, c.radio);
      s.click(c.radio);
      // The step takes the new mode and asks for the page again, which then shows that mode checked.
      s.wait_until([&] { return !Views(s).AnswerPending() && s.checked(c.radio); }, "the page shown again");
      s.click(IDC_WIZ_NEXT);
      // Read after Next, so it must count exactly two answers: the mode switch and Next.
      answers = Views(s).AnswerCount();
    });
    const std::unique_ptr<CStep> step = Run(Kind::kMode, false);
    EXPECT_EQ(step->m_nStateCode, kStateNext);
    EXPECT_EQ(answers.load(), 2u) << "the switch and Next";
    // The chosen radio's type, taken by OnPageAnswer, survives the repeat of the page and the
    // final Next.
    EXPECT_EQ(context_->m_eInstallationType, c.installationType);
    EXPECT_EQ(context_->m_eStepOutcome, kOutcomeSucceeded);
    EXPECT_EQ(LinesStartingWith(u"Installation mode Step: "), std::vector<std::u16string>{SuccessLine(Kind::kMode)});
  }
}

TEST_F(DialogueStepsTest, SilentStepsAcceptAndKeepTheType) {
  // Types 1 and 3 show that a silent step neither resets nor replaces the type already in the
  // context.
  for (const std::int32_t type : {1, 3}) {
    for (const Kind kind : {Kind::kLicence, Kind::kMode}) {
      SCOPED_TRACE(Utf8(LinePrefix(kind)) + std::to_string(type));
      ClearLog();
      context_->m_eInstallationType = type;
      context_->m_eStepOutcome = kOutcomeFailed;
      const std::unique_ptr<CStep> step = Run(kind, true);
      EXPECT_EQ(step->m_nStateCode, kStateNext);
      EXPECT_EQ(context_->m_eInstallationType, type);
      EXPECT_EQ(context_->m_eStepOutcome, kOutcomeSucceeded);
      EXPECT_EQ(LinesStartingWith(LinePrefix(kind)), std::vector<std::u16string>{SuccessLine(kind)});
    }
  }
  // A silent run never calls AskPage, so no wizard thread is ever started.
  EXPECT_EQ(link_.m_hThread, nullptr) << "no window for a silent session";
}

TEST_F(DialogueStepsTest, TheirErrorIsShownInADialogMadeForTheMomentOverTheWizard) {
  // The licence page answered and the wizard still up, as when the step shows an error.
  ExpectUser([](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_AGREEMENT);
    s.click(IDC_WIZ_NEXT);
  });
  // Does what AskPage would do, so the wizard shows the page with the session's context.
  link_.m_pContext = context_.get();
  ASSERT_EQ(ShowWizardPage(link_, kStepLicence, false), kStateNext);
  // The dialog is expected to paint the spooler text for this code, which the check below looks
  // for.
  context_->m_nErrorCode = 12;
  std::atomic<int> shown{0};
  std::vector<std::u16string> texts;
  HWND owner = nullptr;
  driver().expect_dialog({.template_id = IDD_SETUP_ERROR}, [&](DialogSession& s) {
    ++shown;
    owner = GetWindow(s.handle(), GW_OWNER);
    texts = PaintedBodyTexts(s);
    s.ok();
  });
  // The UI licence step's ShowError is the for-the-moment dialog, so no CreateErrorDialog is
  // needed first.
  CUILicenseStep step;
  step.m_pContext = context_.get();
  step.m_pWizardLink = &link_;
  step.ShowError();
  EXPECT_EQ(shown.load(), 1);
  // The wizard thread is still running, so WizardWindow returns its window as the dialog's owner.
  EXPECT_EQ(owner, link_.m_hWindow);
  EXPECT_NE(std::find(texts.begin(), texts.end(), u"Spooler is stopped"), texts.end());

  // Without a wizard link ShowErrorForTheMoment returns early, so no second dialog is expected.
  CSilentLicenseStep withoutLink;
  withoutLink.m_pContext = context_.get();
  withoutLink.ShowError();  // no wizard link: nothing is shown
}

}  // namespace
}  // namespace steps_test
