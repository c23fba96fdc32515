/*
 * Prepares the print port for the chosen printer and lets the user confirm or replace it. Run
 * lists monitors and ports once per preparation, derives the selected model from the connected
 * printer's model id, and takes the services' recommendation as both the recommended and the
 * chosen port. An express installation with an address and a chosen port skips the page. Report
 * then loops over page answers until Next, Back or finish. The chosen port only aliases the
 * recommended, a listed or the custom port, so it is cleared before any of those is freed, and
 * ports flagged as listed stay with the print ports list.
 */
#include "address_steps/tavrel_step.h"

#include <new>
#include <string>

#include "address_steps/queued_driver.h"
#include "context/setup_context.h"
#include "records/connected_printer.h"
#include "records/driver_record.h"
#include "records/model.h"
#include "records/port_record.h"
#include "records/port_types.h"
#include "records/service_access.h"
#include "wizard/wizard_link.h"

namespace {

constexpr std::int32_t kExpressInstallation = 1;
constexpr std::int32_t kNoPrinterAddress = 3;

// Port choices of the context.
constexpr std::int32_t kPortsNotPrepared = 0;
constexpr std::int32_t kPortsPrepared = 1;
constexpr std::int32_t kListedPortPicked = 2;
constexpr std::int32_t kCustomPortPicked = 3;

// A port of the print ports list belongs to the list; any other is the context's own.
void FreeUnlisted(CPortRecord*& port) {
  // Unlisted ports are deleted here; listed ones stay with the list. The pointer is nulled either
  // way.
  if (port && !port->m_bListed) delete port;
  port = nullptr;
}

// The installed "FILE:" port, for a model picked without a printer.
CPortRecord* FilePort(CPortRecordList* ports) {
  if (!ports) return nullptr;
  // Null when the list is missing or holds no FILE: port of the other type.
  return ports->FindIf(
      [](const CPortRecord& port) { return port.m_ePortType == kPortTypeOther && port.m_strPortName == u"FILE:"; });
}

}  // namespace

CTavrelStep::CTavrelStep()
    : CStepBase({u"Tavrel Step: a valid port is proposed", u"Tavrel Step: FAILED", kLogAdvanced}) {}

void CUITavrelStep::Run() {
  m_nStateCode = kStateUndecided;
  if (m_pContext && m_pWizardLink) {
    CreateErrorDialog();
    const bool express = m_pContext->m_eInstallationType == kExpressInstallation;
    const bool hasAddress = m_pContext->m_eAddressSource != kNoPrinterAddress;
    // Back and the address step's success both reset the choice to not prepared, so the ports are
    // listed again after either.
    if (m_pContext->m_ePortChoice == kPortsNotPrepared) PreparePorts();
    // A recommendation kept from an earlier visit is reused, and with no printer address there is
    // nothing to ask for.
    if (hasAddress && !m_pContext->m_pRecommendedPort) {
      // No printer connection, no local model list or no matching model id leaves the model
      // unselected and nothing recommended.
      if (CModel* model = ModelOfPrinterConnection()) {
        m_pContext->m_pSelectedModel = model;
        Recommend(m_pContext->Tavrel(0, u""));
      }
    }
    if (express && hasAddress && m_pContext->m_pChosenPort) {
      m_nStateCode = kStateNextUnrecorded;
    } else {
      AskPage(kStepPortRecommendation);
    }
    // Clears any error code left by earlier steps, such as the address step's failed backchannel
    // check, whichever way the page goes.
    m_pContext->m_nErrorCode = 0;
  }
  Report();
}

void CUITavrelStep::PreparePorts() {
  // Chosen is cleared first so that it never points at a port freed below; the selected model goes
  // too, since it came from the earlier printer.
  m_pContext->m_pChosenPort = nullptr;
  FreeUnlisted(m_pContext->m_pRecommendedPort);
  FreeCustomPort();
  m_pContext->m_pSelectedModel = nullptr;
  m_pContext->AcquireMonitors();
  m_pContext->AcquirePrintPorts();
  m_pContext->m_ePortChoice = kPortsPrepared;
}

CModel* CUITavrelStep::ModelOfPrinterConnection() const {
  const CConnectedPrinter* printer = m_pContext->m_pPrinterConnection;
  if (!printer || !m_pContext->m_pLocalModelList) return nullptr;
  return m_pContext->m_pLocalModelList->FindIf(
      [&](const CModel& model) { return model.GetModelId() == printer->m_nModelId; });
}

void CUITavrelStep::Recommend(CPortRecord* port) {
  // Recommending the current port again does not free it.
  if (m_pContext->m_pRecommendedPort != port) FreeUnlisted(m_pContext->m_pRecommendedPort);
  m_pContext->m_pRecommendedPort = port;
  m_pContext->m_pChosenPort = port;
}

void CUITavrelStep::FreeCustomPort() {
  // Cleared first when it aliases the custom port, so that the chosen port never points at the
  // deleted record.
  if (m_pContext->m_pChosenPort == m_pContext->m_pCustomPort) m_pContext->m_pChosenPort = nullptr;
  delete m_pContext->m_pCustomPort;
  m_pContext->m_pCustomPort = nullptr;
}

void CUITavrelStep::Report() {
  for (;;) {
    AcknowledgePage();
    switch (m_nStateCode) {
      case kStateNext:
      case kStateNextUnrecorded:
        OnSuccess();
        return;
      case kStateBack:
        // Back counts as a success of the step once OnBack has undone its choices; finishing now
        // counts as a cancellation.
        OnBack();
        SetOutcome(kOutcomeSucceeded);
        return;
      case kStateFinishNow:
        SetOutcome(kOutcomeCancelled);
        return;
      default:
        break;
    }
    // An answer the step does not know, or a missing context or link, ends the loop with the state
    // as it is.
    if (!m_pContext || !m_pWizardLink || !TakePageAnswer()) return;
    AskPage(kStepPortRecommendation);
  }
}

bool CUITavrelStep::TakePageAnswer() {
  const WizardAnswers& answers = m_pWizardLink->m_answers;
  switch (m_nStateCode) {
    case kStateModelChosen:
      m_pContext->m_pSelectedModel = answers.m_pChosenModel;
      // With a printer the services recommend a port; without one the installed FILE: port is
      // used, or null if it is absent.
      Recommend(m_pContext->m_pPrinterConnection ? m_pContext->Tavrel(0, u"") : FilePort(m_pContext->m_pPrintPorts));
      return true;
    case kStatePortChoiceSwitched:
      m_pContext->m_ePortChoice = answers.m_nPortChoice;
      // Switching the kind of choice falls back to the recommended port.
      m_pContext->m_pChosenPort = m_pContext->m_pRecommendedPort;
      return true;
    case kStateListedPortChosen: {
      CPortRecord* chosen = answers.m_pChosenPort;
      const CPortRecord* custom = m_pContext->m_pCustomPort;
      m_pContext->m_pChosenPort = chosen;
      // The list entry is a different object from the custom port, so names decide. If the custom
      // port is named PORT_A and the chosen row reads PORT_A, the choice becomes the custom one
      // (3); otherwise it is a listed one (2).
      const bool customChosen = chosen && custom && custom->m_strPortName == chosen->m_strPortName;
      m_pContext->m_ePortChoice = customChosen ? kCustomPortPicked : kListedPortPicked;
      return true;
    }
    case kStateCustomPortAsked:
      FreeCustomPort();
      // If allocation fails, the custom port stays null and later custom-port answers are ignored.
      m_pContext->m_pCustomPort = new (std::nothrow) CPortRecord;
      if (m_pContext->m_pCustomPort) m_pContext->m_pCustomPort->m_ePortType = kPortTypeLocal;
      return true;
    case kStateCustomPortDropped:
      FreeCustomPort();
      return true;
    case kStateCustomPortTypeChanged:
      if (m_pContext->m_pCustomPort) m_pContext->m_pCustomPort->m_ePortType = answers.m_eCustomPortType;
      return true;
    case kStateCustomPortNameEntered:
      TakeCustomPortName(answers);
      return true;
    case kStateCustomPortAddressEntered:
      TakeCustomPortAddress(answers);
      return true;
    default:
      return false;
  }
}

void CUITavrelStep::TakeCustomPortName(const WizardAnswers& answers) {
  CPortRecord* custom = m_pContext->m_pCustomPort;
  if (!custom) return;
  custom->m_strPortName = TextOf(answers.m_pszCustomPortName);
  BindRecords<CPortRecord>();
  // The outcome of the check is left in the record; the port is chosen either way.
  custom->ValidatePortName();
  m_pContext->m_pChosenPort = custom;
}

void CUITavrelStep::TakeCustomPortAddress(const WizardAnswers& answers) {
  CPortRecord* custom = m_pContext->m_pCustomPort;
  if (!custom) return;
  // The dialog's texts: taken over before the services are asked anything.
  const std::u16string name = TextOf(answers.m_pszCustomPortName);
  const std::u16string address = TextOf(answers.m_pszCustomPortAddress);
  BindRecords<CPortRecord>();
  if (const CConnectedPrinter* printer = m_pContext->m_pPrinterConnection) {
    // The services' port of that type for the printer gives what the user did not type (queue, byte counting).
    if (CPortRecord* recommendation = m_pContext->Tavrel(custom->m_ePortType, printer->m_strAddress.c_str())) {
      *custom = *recommendation;
      // The copy carries the recommendation's listed flag, so the flag is cleared to keep the
      // custom port the context's own to free.
      custom->m_bListed = 0;
      // Once copied, the recommendation itself is freed unless it belongs to the list.
      if (!recommendation->m_bListed) delete recommendation;
    }
    // What the user typed is kept even when the services recommend nothing.
    custom->m_strPortName = name;
    custom->ValidatePortName();
    custom->m_strIpAddress = address;
    custom->m_bCreated = 0;
  } else if (const CModel* model = m_pContext->m_pSelectedModel) {
    custom->m_strPortName = name;
    custom->ValidatePortName();
    custom->m_strIpAddress = address;
    custom->m_strHostAddress = address;
    custom->ValidateServer();
    // Without a printer, byte counting and the queue name come from the selected model's id.
    custom->m_bByteCounting = CPortRecord::PrefetchByteCountEnabled(model->GetModelId());
    custom->m_strQueueName = CPortRecord::PrefetchQueueName(model->GetModelId());
  }
  // With neither a printer nor a model nothing is filled in, yet the custom port still becomes the
  // chosen one.
  m_pContext->m_pChosenPort = custom;
}

void CUITavrelStep::OnBack() {
  if (!m_pContext) return;
  m_pContext->m_ePortChoice = kPortsNotPrepared;
  m_pContext->m_pSelectedModel = nullptr;
  m_pContext->m_pChosenPort = nullptr;
  FreeUnlisted(m_pContext->m_pRecommendedPort);
  FreeCustomPort();
  // Drivers queued by this step's or the sharing step's success are dropped with the rest.
  delete m_pContext->m_pDriverToInstallx86;
  m_pContext->m_pDriverToInstallx86 = nullptr;
  delete m_pContext->m_pDriverToInstallx64;
  m_pContext->m_pDriverToInstallx64 = nullptr;
}

void CUITavrelStep::OnSuccess() {
  if (!m_pContext) return;
  const std::int32_t architecture = m_pContext->m_eOsArchitecture;
  // Other architectures queue nothing.
  if (architecture == CDriverRecord::kx86 || architecture == CDriverRecord::kx64) QueueDriver(*m_pContext, architecture);
  CTavrelStep::OnSuccess();
}
