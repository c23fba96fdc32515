// The removal's choices: the printers and the orphan drivers to remove, and the confirmation.

#include <algorithm>
#include <new>

#include "context/setup_context.h"
#include "install_steps/uninstall_steps.h"
#include "records/driver_record.h"
#include "records/printer_record.h"
#include "wizard/wizard_link.h"

namespace {

// Frees the list the context owns and clears the pointer, so it is never freed twice.
template <typename Record>
void DropSelection(CRecordList<Record>*& selection) {
  delete selection;
  selection = nullptr;
}

template <typename Record>
bool HasEntries(const CRecordList<Record>* list) {
  // A null list counts the same as an empty one.
  return list && !list->IsEmpty();
}

// The context's selection becomes a copy of the chosen entries. An empty choice leaves none: entries the user
// unticked after coming back to the page must not be removed.
template <typename Record>
void ReplaceSelection(CRecordList<Record>*& selection, const CRecordList<Record>* chosen) {
  // A null or empty choice clears the selection.
  if (!HasEntries(chosen)) {
    DropSelection(selection);
    return;
  }
  // Without memory for the copy nothing stays chosen rather than an earlier choice.
  auto* copy = new (std::nothrow) CRecordList<Record>(*chosen);
  // The earlier selection is freed only after the copy has been attempted. If the allocation
  // failed, copy is null and so the selection ends up empty.
  delete selection;
  selection = copy;
}

bool HasOrphan(const CDriverRecordList* drivers) {
  // An orphan is a driver with no use flag set, that is, one that no printer uses.
  return drivers && std::any_of(drivers->begin(), drivers->end(), [](const CDriverRecord& d) { return !d.m_bInUse; });
}

// The removal's choice steps react alike to their answers; `undoChoice` drops the step's choice on Back.
template <typename UndoChoice>
void ReportChoiceAnswer(CStep& step, UndoChoice undoChoice) {
  // When Run had no context or wizard link the state stays undecided, and it falls to the default
  // branch as a failure.
  switch (step.m_nStateCode) {
    case kStateFinishNow:
      if (step.m_pContext) step.m_pContext->m_eStepOutcome = kOutcomeCancelled;
      break;
    case kStateNext:
    case kStateNextUnrecorded:
      step.OnSuccess();
      break;
    case kStateBack:
      if (step.m_pContext) {
        // Undoes the choice first, then marks the step as succeeded so that going back is not
        // taken as a failure.
        undoChoice(*step.m_pContext);
        step.m_pContext->m_eStepOutcome = kOutcomeSucceeded;
      }
      break;
    default:
      step.OnFailure();
      break;
  }
}

}  // namespace

bool InstallationUnlisted(const CSetupContext& context) {
  // True when any of the printer, driver or package listings could not be read.
  return context.m_bPrintersUnlisted || context.m_bDriversUnlisted || context.m_bPackagesUnlisted;
}

bool ProductRemains(const CSetupContext& context) {
  // Used after a successful removal: the session stays incomplete while a listing failed or any
  // printer or driver of the product is still listed.
  return InstallationUnlisted(context) || HasEntries(context.m_pInstalledPrinters) ||
         HasEntries(context.m_pDriversx86) || HasEntries(context.m_pDriversx64);
}

CPrinterListStep::CPrinterListStep() : CStepBase({u"Printer List Step: SUCCESS", u"Printer List Step: FAILED"}) {}

void CPrinterListStep::Report() {
  ReportChoiceAnswer(*this, [](CSetupContext& context) { DropSelection(context.m_pPrintersToRemove); });
}

void CPrinterListStep::OnSuccess() {
  // The wizard's answers are taken only when the page was shown. The silent step has already
  // stored its selection in Run.
  if (m_pContext && m_pWizardLink && m_bPageShown) KeepSelection(m_pWizardLink->m_answers.m_pPrintersToRemove);
  CStepBase::OnSuccess();
}

void CPrinterListStep::KeepSelection(const CPrinterRecordList* chosen) {
  if (m_pContext) ReplaceSelection(m_pContext->m_pPrintersToRemove, chosen);
}

void CUIPrinterListStep::Run() {
  m_nStateCode = kStateUndecided;
  if (m_pContext && m_pWizardLink) {
    // No installed printers: the page is skipped and the step moves on unrecorded.
    if (HasEntries(m_pContext->m_pInstalledPrinters)) {
      m_bPageShown = true;
      AskPage(kStepPrinterList);
    } else {
      m_nStateCode = kStateNextUnrecorded;
    }
  }
  Report();
}

void CSilentPrinterListStep::Run() {
  m_nStateCode = kStateUndecided;
  if (m_pContext) {
    // An unattended removal takes every printer of the product.
    KeepSelection(m_pContext->m_pInstalledPrinters);
    m_nStateCode = HasEntries(m_pContext->m_pInstalledPrinters) ? kStateNext : kStateNextUnrecorded;
  }
  Report();
}

CDriverListStep::CDriverListStep()
    : CStepBase(
          {u"Uninstallation: list of drivers to be removed computed", u"Driver List Step: FAILED", kLogAdvanced}) {}

void CDriverListStep::Report() {
  ReportChoiceAnswer(*this, [](CSetupContext& context) { DropSelection(context.m_pDriversToRemove); });
}

void CDriverListStep::OnSuccess() {
  if (m_pContext && m_pWizardLink && m_bPageShown) KeepSelection(m_pWizardLink->m_answers.m_pDriversToRemove);
  CStepBase::OnSuccess();
}

void CDriverListStep::KeepSelection(const CDriverRecordList* chosen) {
  if (m_pContext) ReplaceSelection(m_pContext->m_pDriversToRemove, chosen);
}

bool CDriverListStep::HasOrphans() const {
  // The page is worth showing only if either architecture has an orphan.
  return m_pContext && (HasOrphan(m_pContext->m_pDriversx86) || HasOrphan(m_pContext->m_pDriversx64));
}

void CUIDriverListStep::Run() {
  m_nStateCode = kStateUndecided;
  if (m_pContext && m_pWizardLink) {
    if (HasOrphans()) {
      m_bPageShown = true;
      AskPage(kStepDriverList);
    } else {
      m_nStateCode = kStateNextUnrecorded;
    }
  }
  Report();
}

void CSilentDriverListStep::Run() {
  m_nStateCode = kStateUndecided;
  if (m_pContext) {
    // An unattended removal takes every driver of the product that no printer uses.
    CDriverRecordList orphans;
    // Orphans from both architectures are gathered into one list.
    for (CDriverRecordList* drivers : {m_pContext->m_pDriversx86, m_pContext->m_pDriversx64}) {
      if (!drivers) continue;
      for (const CDriverRecord& driver : *drivers) {
        if (!driver.m_bInUse) orphans.Append(driver);
      }
    }
    // ReplaceSelection copies the list, so this local list can go away when Run returns.
    KeepSelection(&orphans);
    m_nStateCode = orphans.IsEmpty() ? kStateNextUnrecorded : kStateNext;
  }
  Report();
}

CConfirmationStep::CConfirmationStep()
    : CStepBase({u"Uninstallation phase is launched", u"Uninstallation phase is cancelled"}) {}

bool CConfirmationStep::SomethingSelected() const {
  // Confirmation is asked only when at least one printer or driver was chosen for removal.
  return m_pContext && (HasEntries(m_pContext->m_pPrintersToRemove) || HasEntries(m_pContext->m_pDriversToRemove));
}

void CConfirmationStep::Report() {
  // Nothing is chosen on this page, so going back has nothing to undo.
  ReportChoiceAnswer(*this, [](CSetupContext&) {});
}

void CUIConfirmationStep::Run() {
  m_nStateCode = kStateUndecided;
  if (m_pContext && m_pWizardLink) {
    if (SomethingSelected()) {
      AskPage(kStepConfirmation);
    } else {
      m_nStateCode = kStateNextUnrecorded;
    }
  }
  Report();
}

void CSilentConfirmationStep::Run() {
  m_nStateCode = kStateUndecided;
  if (m_pContext) m_nStateCode = SomethingSelected() ? kStateNext : kStateNextUnrecorded;
  Report();
}
