/*
 * Drives the installation-mode page. The UI step asks for the page and reports each answer through
 * the shared page loop, taking a newly chosen type into the context. The silent step reports Next
 * at once.
 */
#include "steps/installation_mode_step.h"

#include "context/setup_context.h"
#include "wizard/wizard_link.h"

CInstallationModeStep::CInstallationModeStep()
    : CStepBase({u"Installation mode Step: SUCCESS", u"Installation mode Step: FAILED"}) {}

void CUIInstallationModeStep::Run() {
  AskPage(kStepInstallationMode);
  Report();
}

void CUIInstallationModeStep::Report() { ReportPageAnswers(kStepInstallationMode); }

CStepBase::PageReaction CUIInstallationModeStep::OnPageAnswer() {
  // Only the type-chosen answer is taken here, and only with a context and a link; Next, Back,
  // Cancel and the rest get the common reaction.
  if (m_nStateCode != kStateInstallationTypeChosen || !m_pContext || !m_pWizardLink) return PageReaction::kCommon;
  m_pContext->m_eInstallationType = m_pWizardLink->m_answers.m_eInstallationType;
  return PageReaction::kShowPageAgain;
}

void CSilentInstallationModeStep::Run() {
  m_nStateCode = kStateNext;
  Report();
}
