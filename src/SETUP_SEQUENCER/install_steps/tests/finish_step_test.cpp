// The finish step: the result page's answers (Close with the default-printer choice and the restart choice,
// install another printer, the test page, Back) on the install window, and the unattended finish.

#include "install_steps/finish_step.h"

#include "error_dialog/error_dialog_ids.h"
#include "error_dialog/error_message_dlg.h"
#include "install_steps_test_support.h"

namespace install_steps_test {
namespace {

constexpr char16_t kNewPrinter[] = u"Hall plotter";

// GetDefaultPrinterW fills at most 256 characters; when it fails, for example because there is no
// default printer or the name is longer, this returns an empty string, so the comparisons with
// u"Office" fail instead of reading garbage.
std::u16string DefaultPrinter() {
  WCHAR name[256] = {};
  DWORD size = 256;
  return GetDefaultPrinterW(name, &size) ? std::u16string(name) : std::u16string();
}

class FinishStepTest : public StepsMachineTest {
 protected:
  // An installation that set up "Hall plotter" on a machine whose default printer is "Office", ending with
  // `outcome` after an installation of `installationType`.
  void FinishInstallation(std::int32_t outcome, std::int32_t installationType = 1) {
    context_ = MakeAnalysedContext(PackageInf(velnor_test::kPackagex86), PackageInf(velnor_test::kPackagex64));
    // The x64 driver must be installed before the two AddPrinter calls, which put printers on it
    // by its name.
    InstallDriver(context_->m_pCurrentPackagex64->m_strSourceInfPath, velnor_test::kTw2100, kx64);
    AddPrinter(u"Office", velnor_test::kTw2100Name);
    AddPrinter(kNewPrinter, velnor_test::kTw2100Name);
    // Every case checks whether the default moved away from "Office", so "Office" must be the
    // default before the step runs.
    ASSERT_EQ(DefaultPrinter(), u"Office");
    // The acquisitions come after the printers are added, so the context's lists include both
    // "Hall plotter" and "Office".
    ASSERT_TRUE(context_->AcquireInstalledPackages());
    ASSERT_TRUE(context_->AcquireInstalledDrivers());
    ASSERT_TRUE(context_->AcquireInstalledPrinters());
    context_->m_nLanguage = 4;
    context_->m_eInstallationType = installationType;
    context_->m_eStepOutcome = outcome;
    context_->m_pPrinterToInstall = new CPrinterRecord;
    context_->m_pPrinterToInstall->m_strPrinterName = kNewPrinter;
    context_->m_pPrinterToInstall->m_strDriverName = velnor_test::kTw2100Name;
    // The record starts out marked as installed, so the step sees a printer that is already set
    // up.
    context_->m_pPrinterToInstall->m_bInstalled = 1;
    link_.m_pContext = context_.get();
  }
};

// Close on the result page, each case on a machine of its own.
struct CloseCase {
  const char* what;
  std::int32_t installationType;  // the default-printer choice is on the custom installation's page
  std::int32_t outcome;
  bool tickDefault;
  const char16_t* defaultAfter;
  // Expected m_bSessionIncomplete after Close: 0 for any success, 1 for a failure or a cancel.
  std::int32_t incompleteAfter;
  bool logged;
};

// gtest prints each parameter with this, so a failing case is reported under its `what` text.
std::ostream& operator<<(std::ostream& out, const CloseCase& c) { return out << c.what; }

class FinishCloseTest : public FinishStepTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(FinishCloseTest, CloseAfterASuccessMakesTheChosenDefaultAndCompletesTheSession) {
  const CloseCase& c = GetParam();
  FinishInstallation(c.outcome, c.installationType);
  ExpectInstallUser([&](DialogSession& s) {
    // AnswerOnSamePage waits until the page is shown again, so the Cancel click below reaches the
    // page after the tick has been applied.
    if (c.tickDefault) {
      WaitVisible(s, IDC_WIZ_CHECK);
      AnswerOnSamePage(s, IDC_WIZ_CHECK);
    }
    WaitVisible(s, IDC_WIZ_CANCEL);
    s.click(IDC_WIZ_CANCEL);
    s.wait_until_ended();
  });

  EXPECT_EQ(RunStep<CUIFinishStep>(), kStateStop);
  // The wizard thread is stopped before the checks, so nothing on the window changes the context
  // while they read it.
  EndWizard();

  EXPECT_EQ(DefaultPrinter(), c.defaultAfter);
  EXPECT_EQ(context_->m_bSessionIncomplete, c.incompleteAfter);
  EXPECT_EQ(context_->m_eStepOutcome, c.outcome);
  // A failure or a cancel logs neither line.
  EXPECT_EQ(Logged(u"Finish Step: SUCCESS"), c.logged);
  EXPECT_FALSE(Logged(u"Finish Step: FAILED"));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, FinishCloseTest,
    ::testing::Values(CloseCase{"success, default ticked", 2, kOutcomeSucceeded, true, kNewPrinter, 0, true},
                      CloseCase{"success, default not ticked", 2, kOutcomeSucceeded, false, u"Office", 0, true},
                      CloseCase{"express success", 1, kOutcomeSucceeded, false, u"Office", 0, true},
                      CloseCase{"failure", 1, kOutcomeFailed, false, u"Office", 1, false},
                      CloseCase{"cancelled", 1, kOutcomeCancelled, false, u"Office", 1, false}));

class FinishRestartTest : public FinishStepTest, public ::testing::WithParamInterface<int> {};

TEST_P(FinishRestartTest, CloseHandsTheRestartChoiceToTheFrontEnd) {
  const int button = GetParam();
  FinishInstallation(kOutcomeSucceeded);
  // With a restart needed, Close brings up the IDD_SETUP_ERROR dialog. Its script is queued before
  // the step runs, because the driver matches dialogs by template.
  context_->m_bRebootNeeded = 1;
  driver().expect_dialog({.template_id = IDD_SETUP_ERROR}, [&](DialogSession& s) { s.click(button); });
  ExpectInstallUser([](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_CANCEL);
    s.click(IDC_WIZ_CANCEL);
    s.wait_until_ended();
  });

  EXPECT_EQ(RunStep<CUIFinishStep>(), kStateStop);
  EndWizard();
  // Restart Now keeps the flag at 1, and Restart Later clears it to 0.
  EXPECT_EQ(context_->m_bRebootNeeded, button == IDC_SETUP_RESTART_NOW ? 1 : 0);
  EXPECT_EQ(context_->m_bSessionIncomplete, 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, FinishRestartTest, ::testing::Values(IDC_SETUP_RESTART_NOW, IDC_SETUP_RESTART_LATER));

TEST_F(FinishStepTest, InstallAnotherKeepsWhatWasInstalledAndGoesOnAsComplete) {
  FinishInstallation(kOutcomeSucceeded);
  // The default here comes from the record's flag, with no tick on the page.
  context_->m_pPrinterToInstall->m_bDefault = 1;
  ExpectInstallUser([](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_NEXT);
    s.click(IDC_WIZ_NEXT);
    s.wait_until_ended();
  });

  EXPECT_EQ(RunStep<CUIFinishStep>(), kStateInstallAnother);

  EXPECT_EQ(DefaultPrinter(), kNewPrinter);
  // The record is handed over to the installed list, which the FindIf below confirms.
  EXPECT_EQ(context_->m_pPrinterToInstall, nullptr) << "the context is ready for the next printer";
  EXPECT_NE(context_->m_pInstalledPrinters->FindIf(
                [](const CPrinterRecord& printer) { return printer.m_strPrinterName == kNewPrinter; }),
            nullptr);
  EXPECT_EQ(context_->m_bSessionIncomplete, 0);
  EXPECT_EQ(context_->m_eStepOutcome, kOutcomeSucceeded);
  EXPECT_TRUE(Logged(u"Finish Step: SUCCESS"));
}

TEST_F(FinishStepTest, TheTestPageKeepsThePageOpen) {
  FinishInstallation(kOutcomeSucceeded, 2);
  ExpectInstallUser([](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_TEST_PAGE);
    AnswerOnSamePage(s, IDC_WIZ_TEST_PAGE);
    s.click(IDC_WIZ_CANCEL);
    s.wait_until_ended();
  });

  EXPECT_EQ(RunStep<CUIFinishStep>(), kStateStop);

  // Asking for the test page changes the printer record's operation, and the step stays on the
  // page until Cancel.
  EXPECT_EQ(context_->m_pPrinterToInstall->m_nOperation, CPrinterRecord::kTestPageAndDefaults);
  EXPECT_EQ(context_->m_bSessionIncomplete, 0);
}

TEST_F(FinishStepTest, BackFromTheCancelledPageClearsTheErrorCode) {
  FinishInstallation(kOutcomeCancelled);
  // A nonzero code is set first, so the check below shows that Back cleared it.
  context_->m_nErrorCode = 35;
  ExpectInstallUser([](DialogSession& s) {
    WaitVisible(s, IDC_WIZ_NEXT);
    s.click(IDC_WIZ_NEXT);
    s.wait_until_ended();
  });

  EXPECT_EQ(RunStep<CUIFinishStep>(), kStateBack);

  EXPECT_EQ(context_->m_nErrorCode, 0);
  EXPECT_EQ(context_->m_bSessionIncomplete, 1);
}

TEST_F(FinishStepTest, AnUnattendedFinishRecordsASuccessAsComplete) {
  struct Case {
    const char* what;
    std::int32_t setupMode;
    std::int32_t outcome;
    bool somethingRemains;
    std::int32_t incompleteAfter;
  };
  // For a removal (mode 2), a success still counts as incomplete while any printer remains. For
  // example, "removal left a printer" gives 1 and "removal took everything" gives 0.
  const Case cases[] = {
      {"installation succeeded", 1, kOutcomeSucceeded, true, 0},
      {"installation failed", 1, kOutcomeFailed, true, 1},
      {"removal left a printer", 2, kOutcomeSucceeded, true, 1},
      {"removal took everything", 2, kOutcomeSucceeded, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    context_.reset();  // one services root at a time
    context_ = MakeContext();
    context_->m_bSilent = 1;
    context_->m_eSetupMode = c.setupMode;
    context_->m_eStepOutcome = c.outcome;
    context_->m_pInstalledPrinters = new CPrinterRecordList;
    // One default-constructed record is enough to make the list non-empty.
    if (c.somethingRemains) context_->m_pInstalledPrinters->Append(CPrinterRecord());

    EXPECT_EQ(RunStep<CSilentFinishStep>(), kStateStop);

    EXPECT_EQ(context_->m_bSessionIncomplete, c.incompleteAfter);
    EXPECT_EQ(context_->m_eStepOutcome, c.outcome);
    // The unattended finish never starts the wizard.
    EXPECT_FALSE(link_.m_bStarted);
  }
  // Across all four cases, the unattended finish writes no SUCCESS line.
  EXPECT_FALSE(Logged(u"Finish Step: SUCCESS"));
}

}  // namespace
}  // namespace install_steps_test
