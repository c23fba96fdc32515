// The finish step: the result page and what the user does there, or the quiet end of an unattended session.

#include "install_steps/finish_step.h"

#include "context/setup_context.h"
#include "error_dialog/error_message_dlg.h"
#include "install_steps/uninstall_steps.h"
#include "records/printer_record.h"
#include "wizard/wizard_link.h"

namespace {

constexpr std::int32_t kInstallation = 1;  // the setup mode of an installation

}  // namespace

CFinishStep::CFinishStep() : CStepBase({u"Finish Step: SUCCESS", u"Finish Step: FAILED", kLogAdvanced}) {
  m_nStateCode = kStateUndecided;
}

std::int32_t CFinishStep::SessionIncompleteAfterSuccess() const {
  if (m_pContext->m_eSetupMode == kInstallation) return 0;
  return ProductRemains(*m_pContext) ? 1 : 0;
}

void CFinishStep::SetDefaultPrinterWhenChosen() {
  CPrinterRecord* printer = m_pContext->m_pPrinterToInstall;
  if (!printer || !printer->m_bDefault) return;
  BindRecords<CPrinterRecord>();
  printer->SetPrinterAsDefault();
}

void CUIFinishStep::Run() {
  m_nStateCode = kStateUndecided;
  if (m_pWizardLink && m_pContext) {
    CreateErrorDialog();
    AskPage(kStepFinish);
  }
  Report();
}

void CUIFinishStep::Report() {
  // The test page and the default-printer choice keep the page open.
  for (;;) {
    switch (m_nStateCode) {
      case kStateBack:
        if (m_pContext) m_pContext->m_nErrorCode = 0;
        return;
      case kStateStop:
        Close();
        return;
      case kStateInstallAnother:
        InstallAnother();
        return;
      case kStateDefaultPrinterChanged:
        if (m_pContext && m_pContext->m_pPrinterToInstall && m_pWizardLink) {
          m_pContext->m_pPrinterToInstall->m_bDefault = m_pWizardLink->m_answers.m_bDefaultPrinter;
        }
        break;
      case kStatePrintTestPage:
        if (m_pContext && m_pContext->m_pPrinterToInstall) {
          BindRecords<CPrinterRecord>();
          m_pContext->m_pPrinterToInstall->PrintTestPage();
        }
        break;
      default:
        OnFailure();
        return;
    }
    AskPage(kStepFinish);
  }
}

void CUIFinishStep::Close() {
  // After a failure or a cancellation the session stays as it ended.
  if (!m_pContext || m_pContext->m_eStepOutcome != kOutcomeSucceeded) return;
  if (m_pContext->m_eSetupMode == kInstallation) SetDefaultPrinterWhenChosen();
  const std::int32_t incomplete = SessionIncompleteAfterSuccess();
  const bool restartNow = m_pWizardLink && m_pWizardLink->m_answers.m_nRestartChoice == kErrorDialogRestartNow;
  m_pContext->m_bRebootNeeded = restartNow ? 1 : 0;
  OnSuccess();
  m_pContext->m_bSessionIncomplete = incomplete;
}

void CUIFinishStep::InstallAnother() {
  if (!m_pContext) return;
  SetDefaultPrinterWhenChosen();
  m_pContext->Update();
  m_pContext->AnalyseUpgradeScenario();
  m_pContext->m_bSessionIncomplete = 0;
  OnSuccess();
}

void CSilentFinishStep::Run() {
  m_nStateCode = kStateStop;
  Report();
}

void CSilentFinishStep::Report() {
  if (m_nStateCode != kStateStop) {
    OnFailure();
    return;
  }
  // An unattended session that succeeded is complete, as the interactive Close records it.
  if (m_pContext && m_pContext->m_eStepOutcome == kOutcomeSucceeded) {
    m_pContext->m_bSessionIncomplete = SessionIncompleteAfterSuccess();
  }
}
