/*
 * Implements the behaviour the step kinds share. Report and the page loop route a state code to
 * OnSuccess, OnFailure or OnBack. Those write the step's log line and its outcome into the session
 * context. Error dialogs are parented to the wizard window only while the wizard thread lives.
 * AskPage must run before ReportPageAnswers, since the loop acts on the state code AskPage stored.
 */
#include "steps/step_base.h"

#include <new>

#include "context/setup_context.h"
#include "error_dialog/error_message_dlg.h"
#include "wizard/wizard_link.h"
#include "wizard/wizard_thread.h"

namespace {

// The wizard window as the parent of the error dialogs the session's thread shows; none once the wizard has
// ended, so that a dialog never refers to a window that is gone.
CWnd* WizardWindow(const CWizardLink* link) {
  if (!link || WizardThreadEnded(*link)) return nullptr;
  return CWnd::FromHandle(link->m_hWindow);
}

}  // namespace

CStepBase::CStepBase(StepLogLines lines) : m_lines(lines) {}

CStepBase::~CStepBase() = default;

void CStepBase::Report() {
  // Only kStateNext counts as success here; the page loop below handles Back and Cancel
  // separately.
  if (m_nStateCode == kStateNext) {
    OnSuccess();
  } else {
    OnFailure();
  }
}

void CStepBase::OnSuccess() {
  if (!m_pContext) return;
  Log(kLogAlways, m_lines.success);
  SetOutcome(kOutcomeSucceeded);
}

void CStepBase::OnFailure() {
  if (!m_pContext) return;
  SetOutcome(kOutcomeFailed);
  Log(m_lines.failureLevel, m_lines.failure);
}

void CStepBase::ShowError() {
  if (!m_pErrorDialog || !m_pContext || !m_pWizardLink) return;
  m_pErrorDialog->SetErrorCode(m_pContext->m_nErrorCode);
  // The user may have closed the wizard since the dialog was made.
  m_pErrorDialog->m_pParentWnd = WizardWindow(m_pWizardLink);
  m_pErrorDialog->DoModal();
}

void CStepBase::Log(std::int32_t level, const char16_t* text) const { SetupLog(LogBinding(), level, text); }

const CLogBinding* CStepBase::LogBinding() const { return m_pContext ? m_pContext->m_pLogBinding : nullptr; }

void CStepBase::SetOutcome(StepOutcome outcome) {
  if (m_pContext) m_pContext->m_eStepOutcome = outcome;
}

void CStepBase::CreateErrorDialog() {
  // With nothrow a failed allocation leaves the pointer null, so ShowError and SetErrorValue then
  // do nothing instead of throwing.
  m_pErrorDialog.reset(new (std::nothrow) CErrorMessageDlg(WizardWindow(m_pWizardLink)));
  if (m_pErrorDialog && m_pContext) m_pErrorDialog->SetLanguage(m_pContext->m_nLanguage);
}

void CStepBase::SetErrorValue(ErrorValue slot, std::u16string_view text) {
  if (m_pErrorDialog) m_pErrorDialog->SetValue(slot, text);
}

void CStepBase::ShowErrorForTheMoment() {
  if (!m_pContext || !m_pWizardLink) return;
  // A stack dialog, destroyed when this returns, so nothing outlives the call; unlike ShowError,
  // it needs no earlier CreateErrorDialog.
  CErrorMessageDlg dialog(WizardWindow(m_pWizardLink));
  dialog.SetLanguage(m_pContext->m_nLanguage);
  dialog.SetErrorCode(m_pContext->m_nErrorCode);
  dialog.DoModal();
}

void CStepBase::BindRecordClass(RecordBinding& binding) const {
  binding.m_pServices = SetupServicesRoot();
  if (m_pContext) binding.m_pLogger = m_pContext->m_pLogBinding;
}

std::int32_t CStepBase::AskPage(std::int32_t stepKind) {
  if (!m_pWizardLink) {
    m_nStateCode = kStateStop;
    return m_nStateCode;
  }
  // The wizard reads the session through the link, so the context is handed over before each page
  // is shown.
  m_pWizardLink->m_pContext = m_pContext;
  m_nStateCode = ShowWizardPage(*m_pWizardLink, stepKind, false);
  return m_nStateCode;
}

void CStepBase::AcknowledgePage() {
  if (m_pWizardLink) AcknowledgeWizardAnswer(*m_pWizardLink);
}

void CStepBase::ReportPageAnswers(std::int32_t stepKind) {
  // Runs once per page answer: a switch of mode asks again and loops, and the common reaction
  // always returns.
  for (;;) {
    // Every answer is acknowledged before it is acted on, including one the step set itself with
    // kReportAgain.
    AcknowledgePage();
    switch (OnPageAnswer()) {
      case PageReaction::kShowPageAgain:
        // The new answer overwrites m_nStateCode; the next pass acknowledges and judges it.
        AskPage(stepKind);
        continue;
      case PageReaction::kReportAgain:
        continue;
      case PageReaction::kCommon:
        break;
    }
    switch (m_nStateCode) {
      // Cancel records the cancelled outcome without writing either log line.
      case kStateFinishNow:
        SetOutcome(kOutcomeCancelled);
        return;
      case kStateNext:
        OnSuccess();
        return;
      case kStateBack:
        // Back gets the succeeded outcome but no success line, so a Back followed by Next logs
        // SUCCESS only once.
        OnBack();
        SetOutcome(kOutcomeSucceeded);
        return;
      default:
        OnFailure();
        return;
    }
  }
}
