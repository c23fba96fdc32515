/*
 * Runs the printer-address page and keeps the context's printer connection in step with the user's
 * answers. Run picks the address source by discovery when none is known yet, then asks the page.
 * Each answer comes back through OnPageAnswer, which either shows the page again or, for a typed
 * address that passes the backchannel check, moves on. The step holds its pick in its own pointer
 * until OnSuccess hands it to the context, and Back and every new choice discard both pointers
 * first. Records flagged as owned are freed, while entries of the discovered list are only
 * forgotten.
 */
#include "address_steps/printer_address_step.h"

#include <new>
#include <string>

#include "context/setup_context.h"
#include "records/connected_printer.h"
#include "records/package.h"
#include "records/service_access.h"
#include "records/setup_error_codes.h"
#include "wizard/wizard_link.h"

namespace {

// Address sources: how the printer is given.
constexpr std::int32_t kSourceUnknown = 0;
constexpr std::int32_t kSourceDiscovered = 1;
constexpr std::int32_t kSourceTyped = 2;

// Deletes only records created with m_bOwned set; a discovered-list entry is just dropped. The
// pointer is nulled either way, so a second call frees nothing.
void FreeIfOwned(CConnectedPrinter*& printer) {
  if (printer && printer->m_bOwned) delete printer;
  printer = nullptr;
}

}  // namespace

CPrinterAddressStep::CPrinterAddressStep()
    : CStepBase({u"Printer Address Step: SUCCESS", u"Printer Address Step: FAILED"}) {}

void CUIPrinterAddressStep::Run() {
  m_nStateCode = kStateUndecided;
  if (m_pContext) {
    CreateErrorDialog();
    // Only an unknown source triggers discovery; a source kept from an earlier visit is left
    // alone.
    if (m_pContext->m_eAddressSource == kSourceUnknown) DetermineAddressSource();
    AskPage(kStepPrinterAddress);
  }
  Report();
}

void CUIPrinterAddressStep::Report() { ReportPageAnswers(kStepPrinterAddress); }

void CUIPrinterAddressStep::DetermineAddressSource() {
  // Any discovered printer makes the list the source; a failed acquisition, a missing list or an
  // empty one all fall back to typing.
  const bool found = m_pContext->AcquireConnectedPrinters() && m_pContext->m_pDiscoveredPrinters &&
                     !m_pContext->m_pDiscoveredPrinters->IsEmpty();
  m_pContext->m_eAddressSource = found ? kSourceDiscovered : kSourceTyped;
}

void CUIPrinterAddressStep::DiscardPrinterConnection() {
  // One record held by both is freed once.
  if (m_pContext->m_pPrinterConnection == m_pPrinterConnection) m_pPrinterConnection = nullptr;
  FreeIfOwned(m_pPrinterConnection);
  FreeIfOwned(m_pContext->m_pPrinterConnection);
}

CStepBase::PageReaction CUIPrinterAddressStep::OnPageAnswer() {
  if (!m_pContext || !m_pWizardLink) return PageReaction::kCommon;
  const WizardAnswers& answers = m_pWizardLink->m_answers;
  switch (m_nStateCode) {
    case kStateAddressSourceChosen:
      m_pContext->m_eAddressSource = answers.m_eManualAddressKind;
      DiscardPrinterConnection();
      m_pContext->m_pSelectedModel = nullptr;
      return PageReaction::kShowPageAgain;
    case kStateDiscoveredPrinterChosen:
      DiscardPrinterConnection();
      // The discovered entry is borrowed, not owned; it reaches the context only through
      // OnSuccess.
      m_pPrinterConnection = answers.m_pChosenPrinter;
      return PageReaction::kShowPageAgain;
    case kStateValidateTypedAddress:
      return ValidateTypedAddress();
    case kStateSearchAgain:
      m_pContext->m_eAddressSource = kSourceUnknown;
      DetermineAddressSource();
      return PageReaction::kShowPageAgain;
    case kStateTypeAddressInstead:
      m_pContext->m_eAddressSource = kSourceTyped;
      m_pContext->m_pSelectedModel = nullptr;
      DiscardPrinterConnection();
      return PageReaction::kShowPageAgain;
    default:
      return PageReaction::kCommon;
  }
}

CStepBase::PageReaction CUIPrinterAddressStep::ValidateTypedAddress() {
  // The answer's text lives in the window: taken over before anything else may change the page.
  const std::u16string address = TextOf(m_pWizardLink->m_answers.m_pszAddress);
  DiscardPrinterConnection();
  m_pPrinterConnection = new (std::nothrow) CConnectedPrinter;
  if (!m_pPrinterConnection) {
    m_pContext->m_nErrorCode = kSetupErrorPrinterQueryLowResources;
    ShowError();
    return PageReaction::kShowPageAgain;
  }
  // Marked owned so that a later discard, or OnSuccess replacing it in the context, deletes it.
  m_pPrinterConnection->m_bOwned = 1;
  m_pPrinterConnection->m_strAddress = address;
  BindRecords<CConnectedPrinter>();
  // Without a local package the check gets an empty INF path.
  const std::u16string packageInf = m_pContext->m_pLocalPackage ? m_pContext->m_pLocalPackage->m_strSourceInfPath : u"";
  if (m_pPrinterConnection->BackchannelConnection(packageInf)) {
    m_nStateCode = kStateNext;
    return PageReaction::kReportAgain;
  }
  m_pContext->m_nErrorCode = m_pPrinterConnection->m_nErrorCode;
  // The typed address becomes the error value so that the dialog can name it.
  SetErrorValue(ErrorValue::Printer, m_pPrinterConnection->m_strAddress);
  ShowError();
  // A printer whose model cannot be told may still be the user's: the installation goes on with it.
  if (m_pContext->m_nErrorCode == kSetupErrorPrinterModelNotSupported) {
    m_nStateCode = kStateNext;
    return PageReaction::kReportAgain;
  }
  // Any other failure deletes the typed record, leaving no connection, and the page returns for
  // another answer.
  FreeIfOwned(m_pPrinterConnection);
  return PageReaction::kShowPageAgain;
}

void CUIPrinterAddressStep::OnBack() {
  if (!m_pContext) return;
  m_pContext->m_eAddressSource = kSourceUnknown;
  DiscardPrinterConnection();
  m_pContext->m_pSelectedModel = nullptr;
  if (m_pContext->m_pDiscoveredPrinters) m_pContext->m_pDiscoveredPrinters->Clear();
}

void CUIPrinterAddressStep::OnSuccess() {
  if (!m_pContext) return;
  // Next without a new choice keeps the printer chosen on an earlier visit.
  if (m_pPrinterConnection && m_pPrinterConnection != m_pContext->m_pPrinterConnection) {
    // The context's previous printer is freed if it is owned before being replaced; when both
    // pointers are the same, nothing is freed.
    FreeIfOwned(m_pContext->m_pPrinterConnection);
    m_pContext->m_pPrinterConnection = m_pPrinterConnection;
  }
  // Nulled in every case so that the step never frees what the context now holds.
  m_pPrinterConnection = nullptr;
  m_pContext->m_ePortChoice = 0;
  CPrinterAddressStep::OnSuccess();
}
