// What every step kind shares: the lines by their levels, the outcome, the kept error dialog over the wizard
// (and over nothing once the wizard is gone), and the record classes pointed at the session's services.

#include "steps/step_base.h"

#include <atomic>

#include "error_dialog/error_dialog_ids.h"
#include "install_window/install_window_ids.h"
#include "records/package.h"
#include "records/printer_record.h"
#include "steps_test_support.h"

namespace steps_test {
namespace {

// A kind whose failure line belongs to the advanced log, as some kinds' do.
class CAdvancedFailureStep : public CStepBase {
 public:
  CAdvancedFailureStep() : CStepBase({u"Sample Step: SUCCESS", u"Sample Step: FAILED", kLogAdvanced}) {}
  void Run() override {
    CreateErrorDialog();
    Report();
  }
  using CStepBase::BindRecords;
};

struct LevelCase {
  int logLevel;
  std::int32_t stateCode;
  std::int32_t outcome;
  std::vector<std::u16string> lines;
};

TEST_F(StepsTest, TheDefaultReportWritesEachLineFromItsLevel) {
  const LevelCase cases[] = {
      {0, kStateNext, kOutcomeSucceeded, {u"Sample Step: SUCCESS"}},
      {0, kStateUndecided, kOutcomeFailed, {}},
      {1, kStateNext, kOutcomeSucceeded, {u"Sample Step: SUCCESS"}},
      {1, kStateBack, kOutcomeFailed, {u"Sample Step: FAILED"}},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.logLevel) + " " + std::to_string(c.stateCode));
    SetLogLevel(c.logLevel);
    ClearLog();
    const std::unique_ptr<CSetupContext> context = MakeContext();
    context->m_eStepOutcome = kOutcomeCancelled;
    CAdvancedFailureStep step;
    step.m_pContext = context.get();
    step.m_nStateCode = c.stateCode;
    step.Report();
    EXPECT_EQ(context->m_eStepOutcome, c.outcome);
    EXPECT_EQ(LinesStartingWith(u"Sample Step: "), c.lines);
  }
}

TEST_F(StepsTest, AStepWithoutAContextRecordsNothing) {
  CAdvancedFailureStep step;
  step.m_nStateCode = kStateNext;
  step.Report();
  step.OnFailure();
  step.ShowError();
  EXPECT_TRUE(LinesStartingWith(u"Sample Step: ").empty());
}

TEST_F(StepsTest, TheKeptErrorDialogIsOwnedByTheWizardWhileItRuns) {
  const std::unique_ptr<CSetupContext> context = InstallContext(nullptr);
  link_.m_pContext = context.get();
  driver().expect_dialog({.template_id = IDD_INSTALL_WIZARD}, [](DialogSession& s) {
    s.wait_until([&] { return s.visible(IDC_WIZ_AGREEMENT); }, "the licence page");
    s.click(IDC_WIZ_NEXT);
    s.wait_until_ended();
  });
  ASSERT_EQ(ShowWizardPage(link_, kStepLicence, false), kStateNext);
  const HWND wizard = link_.m_hWindow;

  CAdvancedFailureStep step;
  step.m_pContext = context.get();
  step.m_pWizardLink = &link_;
  step.m_nStateCode = kStateNext;
  step.Run();  // makes the dialog over the wizard
  context->m_nErrorCode = 11;
  std::vector<HWND> owners;
  for (int shown = 0; shown < 2; ++shown) {
    driver().expect_dialog({.template_id = IDD_SETUP_ERROR}, [&](DialogSession& s) {
      owners.push_back(GetWindow(s.handle(), GW_OWNER));
      s.ok();
    });
  }
  step.ShowError();
  // The user closes the wizard; the dialog made over it is shown over nothing.
  StopWizardThread(link_);
  step.ShowError();
  EXPECT_EQ(owners, (std::vector<HWND>{wizard, nullptr}));
}

TEST_F(StepsTest, RecordClassesArePointedAtTheSessionsServices) {
  ClearRecordBindings();
  const std::unique_ptr<CSetupContext> context = MakeContext();
  ASSERT_NE(SetupServicesRoot(), nullptr);
  CAdvancedFailureStep step;
  step.m_pContext = context.get();
  step.BindRecords<CPrinterRecord>();
  EXPECT_EQ(CPrinterRecord::Binding().m_pServices, SetupServicesRoot());
  EXPECT_EQ(CPrinterRecord::Binding().m_pLogger, context->m_pLogBinding);
  EXPECT_EQ(CPackage::Binding().m_pServices, nullptr) << "only the class named";
}

}  // namespace
}  // namespace steps_test
