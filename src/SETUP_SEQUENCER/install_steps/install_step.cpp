// The install step's two walks through its actions.

#include "install_steps/install_step.h"

#include "context/setup_context.h"
#include "wizard/wizard_link.h"

void CUIInstallStep::Run() {
  m_nStateCode = kStateUndecided;
  if (!m_pContext || !m_pWizardLink) {
    Report();
    return;
  }
  const std::int32_t installationType = m_pContext->m_eInstallationType;
  m_pWizardLink->m_pContext = m_pContext;
  ShowWizardPage(*m_pWizardLink, kStepInstallation, true);
  BindInstallRecords();

  const bool done = [&] {
    // The first failing action stops the installation, so that its error is the one the failure page shows.
    if (!PackageAction(m_pContext->m_pCurrentPackagex86) || !PackageAction(m_pContext->m_pCurrentPackagex64)) {
      return false;
    }
    RestartPrintSubsystem();
    const bool upgraded = UpgradeBothArchitectures();
    if (installationType == kUpgradeInstallation || !upgraded) return upgraded;
    return PortAction() && DriverAction() && PrinterAction();
  }();
  if (done) {
    CleanUpAction();
    m_nStateCode = kStateNext;
  }
  Report();
}

void CSilentInstallStep::Run() {
  m_nStateCode = kStateUndecided;
  if (!m_pContext) {
    Report();
    return;
  }
  BindInstallRecords();
  // A package or upgrade that failed ends the step as failed, before anything is cleaned up.
  if (!PackageAction(m_pContext->m_pCurrentPackagex86) || !PackageAction(m_pContext->m_pCurrentPackagex64)) {
    Report();
    return;
  }
  RestartPrintSubsystem();
  if (!UpgradeBothArchitectures()) {
    Report();
    return;
  }
  // An unattended session chooses no port, so it sets up no printer; the failures of a printer set up here
  // show in the context's error code and the log only.
  if (m_pContext->m_eInstallationType != kUpgradeInstallation && m_pContext->m_pChosenPort && PortAction() &&
      DriverAction()) {
    PrinterAction();
  }
  CleanUpAction();
  m_nStateCode = kStateNext;
  Report();
}
