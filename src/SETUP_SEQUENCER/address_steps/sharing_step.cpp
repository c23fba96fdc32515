/*
 * Builds the printer record the installation will create and lets the user name and share it. Run
 * replaces any earlier record with a new one filled from the selected model, the connected
 * printer's address and the chosen port, then asks the page. The services check the names typed on
 * the page and may replace a name in use with their proposal. Back deletes the record, and success
 * may queue the driver of the other architecture beside the one the port step queued.
 */
#include "address_steps/sharing_step.h"

#include <new>

#include "address_steps/queued_driver.h"
#include "context/setup_context.h"
#include "records/connected_printer.h"
#include "records/driver_record.h"
#include "records/model.h"
#include "records/port_record.h"
#include "records/printer_record.h"
#include "records/service_access.h"
#include "records/setup_error_codes.h"
#include "wizard/wizard_link.h"

CSharingStep::CSharingStep() : CStepBase({u"Sharing Step: SUCCESS", u"Sharing Step: FAILED"}) {}

void CUISharingStep::Run() {
  m_nStateCode = kStateUndecided;
  if (m_pContext) {
    CreateErrorDialog();
    // A printer prepared on an earlier visit is replaced by the one of the current choices.
    delete m_pContext->m_pPrinterToInstall;
    m_pContext->m_pPrinterToInstall = new (std::nothrow) CPrinterRecord;
    // If allocation fails or no model is selected, the page is not asked and Report runs with the
    // state undecided.
    if (m_pContext->m_pPrinterToInstall && m_pContext->m_pSelectedModel) {
      PreparePrinter(*m_pContext->m_pPrinterToInstall, *m_pContext->m_pSelectedModel);
      AskPage(kStepSharing);
    }
  }
  Report();
}

void CUISharingStep::Report() { ReportPageAnswers(kStepSharing); }

void CUISharingStep::PreparePrinter(CPrinterRecord& printer, const CModel& model) {
  printer.m_strDriverName = model.GetName();
  BindRecords<CPrinterRecord>();
  // The printer name starts as the model's name. The share name is then checked from the printer
  // name as it stands after any proposal, so these two calls must keep this order.
  ValidatePrinterName(printer.m_strDriverName);
  ValidateShareName(printer.m_strPrinterName);
  printer.m_nLanguage = m_pContext->m_nLanguage;
  if (const CConnectedPrinter* connection = m_pContext->m_pPrinterConnection) printer.m_strHost = connection->m_strAddress;
  if (const CPortRecord* port = m_pContext->m_pChosenPort) printer.m_strPortName = port->m_strPortName;
  // Sharing starts off; the page's share answer sets it.
  printer.m_bShared = 0;
}

bool CUISharingStep::ValidatePrinterName(const std::u16string& name) {
  // Works on the context's record, which is the one Run passes to PreparePrinter.
  CPrinterRecord& printer = *m_pContext->m_pPrinterToInstall;
  printer.m_strPrinterName = name;
  std::u16string proposal;
  const bool valid = printer.ValidatePrinterName(proposal);
  // The verdict stays false when the name is taken, so the page returns with the proposal already
  // stored in the record.
  if (printer.m_nErrorCode == kSetupErrorPrinterNameExists && !proposal.empty()) printer.m_strPrinterName = proposal;
  // The context's error code follows the last check made, so after PreparePrinter it is the share
  // name's.
  m_pContext->m_nErrorCode = printer.m_nErrorCode;
  return valid;
}

bool CUISharingStep::ValidateShareName(const std::u16string& name) {
  CPrinterRecord& printer = *m_pContext->m_pPrinterToInstall;
  printer.m_strShareName = name;
  std::u16string proposal;
  const bool valid = printer.ValidateShareName(proposal);
  if (printer.m_nErrorCode == kSetupErrorShareNameExists && !proposal.empty()) printer.m_strShareName = proposal;
  m_pContext->m_nErrorCode = printer.m_nErrorCode;
  return valid;
}

CStepBase::PageReaction CUISharingStep::OnPageAnswer() {
  if (!m_pContext || !m_pWizardLink || !m_pContext->m_pPrinterToInstall) return PageReaction::kCommon;
  CPrinterRecord& printer = *m_pContext->m_pPrinterToInstall;
  const WizardAnswers& answers = m_pWizardLink->m_answers;
  switch (m_nStateCode) {
    case kStateShareChanged:
      printer.m_bShared = answers.m_bShare;
      return PageReaction::kShowPageAgain;
    case kStatePrinterNameEntered:
    case kStatePrinterAndShareNamesEntered: {
      const bool withShare = m_nStateCode == kStatePrinterAndShareNamesEntered;
      // The answers' texts live in the window: taken over before anything is shown.
      const std::u16string name = TextOf(answers.m_pszPrinterName);
      const std::u16string share = withShare ? TextOf(answers.m_pszShareName) : std::u16string();
      // Set before the checks so that the error dialog can name what was typed.
      SetErrorValue(ErrorValue::Printer, name);
      if (withShare) SetErrorValue(ErrorValue::Share, share);
      BindRecords<CPrinterRecord>();
      // The share name is checked only when the printer name passes, so a failing printer name
      // keeps its own error code for ShowError.
      if (ValidatePrinterName(name) && (!withShare || ValidateShareName(share))) {
        m_nStateCode = kStateNext;
        return PageReaction::kReportAgain;
      }
      ShowError();
      return PageReaction::kShowPageAgain;
    }
    case kStateBothArchitecturesChanged:
      // Read only at OnSuccess. It starts at 1, so the other driver is queued unless an answer
      // sets it to 0.
      m_bBothArchitectures = answers.m_bBothArchitectures;
      return PageReaction::kShowPageAgain;
    default:
      return PageReaction::kCommon;
  }
}

void CUISharingStep::OnBack() {
  if (!m_pContext) return;
  // Rebuilt from the current choices on the next Run.
  delete m_pContext->m_pPrinterToInstall;
  m_pContext->m_pPrinterToInstall = nullptr;
}

void CUISharingStep::OnSuccess() {
  if (!m_pContext) return;
  const std::int32_t machine = m_pContext->m_eOsArchitecture;
  if (m_pContext->m_pPrinterToInstall && m_bBothArchitectures &&
      (machine == CDriverRecord::kx86 || machine == CDriverRecord::kx64)) {
    // The port step queued the machine's driver; the clients' is the other architecture's. A multi-platform
    // package covers both, so what it covers cannot tell which one that is.
    QueueDriver(*m_pContext, machine == CDriverRecord::kx86 ? CDriverRecord::kx64 : CDriverRecord::kx86);
  }
  CSharingStep::OnSuccess();
}
