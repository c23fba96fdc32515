/*
 * The licence step: the UI step asks for the page and reports through the shared page loop, while
 * the silent step reports Next at once.
 */
#include "steps/license_step.h"

#include "context/setup_context.h"
#include "wizard/wizard_link.h"

CLicenseStep::CLicenseStep() : CStepBase({u"License Step: SUCCESS", u"License Step: FAILED"}) {}

void CLicenseStep::OnSuccess() {
  CStepBase::OnSuccess();
  // The success line is already logged; an earlier error only turns the outcome to failed.
  if (m_pContext && m_pContext->m_nErrorCode != 0) SetOutcome(kOutcomeFailed);
}

void CUILicenseStep::Run() {
  AskPage(kStepLicence);
  Report();
}

void CUILicenseStep::Report() { ReportPageAnswers(kStepLicence); }

void CSilentLicenseStep::Run() {
  m_nStateCode = kStateNext;
  Report();
}
