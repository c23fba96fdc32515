// The printer services' operations on a printer record.

#include "records/printer_record.h"

#include <span>

#include "printer_services.h"
#include "records/service_access.h"

namespace {

// The printer services' numbers the record tells apart.
constexpr std::int32_t kShareForbiddenCharacter = 13;
constexpr std::int32_t kNameTooLong = 16;
constexpr std::int32_t kNameForbiddenCharacter = 17;
constexpr std::int32_t kShareTooLong = 18;
constexpr std::int32_t kHasJobs = 19;

constexpr char16_t kNoPrinterServices[] = u"ISetupServices::GetIPrinterServices FAILED to be loaded";

// Fetches the printer services through the printer record's binding; noInterface defaults to the
// shared text, and only OpenPrintingDefaults passes its own.
IPrinterServices* PrinterServices(const char16_t* noServices, std::int32_t& errorCode,
                                  const char16_t* noInterface = kNoPrinterServices) {
  return FetchService(CPrinterRecord::Binding(), &ISetupServices::GetIPrinterServices, noServices, noInterface,
                      errorCode);
}

const CLogBinding* Log() { return CPrinterRecord::Binding().m_pLogger; }

// How a refused name or share name is told: the setup error code and the log line, by the services' number.
struct Refusal {
  std::int32_t serviceError;
  std::int32_t errorCode;
  const char16_t* line;
};
// Refusals of the printer name that are told apart by number; any other number becomes a general
// failure logged with that number.
constexpr Refusal kNameRefusals[] = {
    {kNameForbiddenCharacter, kSetupErrorPrinterNameCharacters, u"printer name: invalid characters"},
    {kNameTooLong, kSetupErrorPrinterNameTooLong, u"printer name: too long"},
};
constexpr Refusal kShareRefusals[] = {
    {kShareForbiddenCharacter, kSetupErrorShareNameCharacters, u"share name: invalid characters"},
    {kShareTooLong, kSetupErrorShareNameTooLong, u"share name: too long"},
};

// ValidatePrinterName and ValidateShareName; `refusals` tell the services' refusals apart.
bool ValidateName(CPrinterRecord& record, bool share, std::u16string& proposal, std::span<const Refusal> refusals) {
  // The shared body of both validations: `share` picks the name, the services' call, the "exists"
  // code and the log texts. The result is true only when the services hand back the asked name
  // unchanged.
  record.m_nErrorCode = kSetupErrorNone;
  record.m_nOperation = share ? CPrinterRecord::kValidateShareName : CPrinterRecord::kValidateName;
  IPrinterServices* services = PrinterServices(
      share ? u"ValidateShareName::No services available" : u"ValidatePrinterName::No services available",
      record.m_nErrorCode);
  if (!services) return false;
  // A reference to the record's own name. Unlike a port record, the record never takes the
  // proposal; only `proposal` receives it.
  const std::u16string& name = share ? record.m_strShareName : record.m_strPrinterName;
  const Released<IPrinter> free(share ? services->ValidateShareName(name.c_str())
                                      : services->ValidatePrinterName(name.c_str()));
  if (free) {
    const std::u16string freeName = TextOf(share ? free->GetShareName() : free->GetName());
    // The name is free as asked. The proposal is cleared so the caller never sees one left over
    // from an earlier call.
    if (freeName == name) {
      proposal.clear();
      return true;
    }
    // The services proposed another name. The record keeps its name, and the caller gets the
    // proposal together with an "exists" code.
    proposal = freeName;
    record.m_nErrorCode = share ? kSetupErrorShareNameExists : kSetupErrorPrinterNameExists;
    return false;
  }
  const std::int32_t serviceError = services->GetLastError();
  // The services' number picks the row. A matching row logs its own text without the number, and
  // it sets that row's code.
  for (const Refusal& refusal : refusals) {
    if (refusal.serviceError == serviceError) {
      SetupLog(Log(), kLogAdvanced, refusal.line);
      record.m_nErrorCode = refusal.errorCode;
      return false;
    }
  }
  SetupLog(Log(), kLogAdvanced,
           share ? u"CDriverServices::ValidateShareName FAILED with error:%d"
                 : u"CDriverServices::ValidatePrinterName FAILED with error:%d",
           serviceError);
  record.m_nErrorCode = kSetupErrorGeneralFailure;
  return false;
}

}  // namespace

CPrinterRecord::CPrinterRecord(IPrinter* printer)
    : m_strPrinterName(TextOf(printer->GetName())),
      m_strDriverName(TextOf(printer->GetDriverName())),
      m_strServerName(TextOf(printer->GetServerName())),
      m_strPortName(TextOf(printer->GetPortName())),
      m_bShared(printer->IsShared()),
      m_bConnection(printer->IsConnection()),
      m_bDefault(printer->IsDefault()) {
  // The share name is read only when the services answer exactly 1. Otherwise it stays empty, and
  // InstallPrinter passes an empty share name.
  if (m_bShared == 1) m_strShareName = TextOf(printer->GetShareName());
}

bool CPrinterRecord::IsEqual(const CPrinterRecord& other) const {
  // Names are compared with case, unlike in CPortRecord::IsEqual. The share, driver and port names
  // play no part.
  return m_strPrinterName == other.m_strPrinterName && m_strServerName == other.m_strServerName &&
         m_bConnection == other.m_bConnection;
}

bool CPrinterRecord::ValidatePrinterName(std::u16string& proposal) {
  return ValidateName(*this, false, proposal, kNameRefusals);
}

bool CPrinterRecord::ValidateShareName(std::u16string& proposal) {
  return ValidateName(*this, true, proposal, kShareRefusals);
}

bool CPrinterRecord::InstallPrinter() {
  m_nErrorCode = kSetupErrorNone;
  m_nOperation = kInstall;
  IPrinterServices* services = PrinterServices(u"InstallPrinter::No services available", m_nErrorCode);
  if (!services) return false;
  // Every install carries the local flag, and shared and default add theirs. For example, a shared
  // default printer passes local | shared | default.
  std::int32_t flags = m_bShared ? kInstallLocalPrinter | kInstallSharedPrinter : kInstallLocalPrinter;
  if (m_bDefault) flags |= kInstallDefaultPrinter;
  if (!services->InstallPrinter(m_strPrinterName.c_str(), m_strShareName.c_str(), m_strDriverName.c_str(),
                                m_strPortName.c_str(), m_strHost.c_str(), m_nLanguage, flags)) {
    SetupLog(Log(), kLogAdvanced, u"CDriverServices::InstallPrinter FAILED with error:%d", services->GetLastError());
    m_nErrorCode = kSetupErrorGeneralFailure;
    return false;
  }
  m_bInstalled = 1;
  return true;
}

bool CPrinterRecord::RemovePrinter() {
  m_nErrorCode = kSetupErrorNone;
  m_nOperation = kRemove;
  IPrinterServices* services = PrinterServices(u"RemovePrinter::No services available", m_nErrorCode);
  if (!services) return false;
  if (!services->RemovePrinter(m_strPrinterName.c_str())) {
    const std::int32_t serviceError = services->GetLastError();
    SetupLog(Log(), kLogAdvanced, u"CDriverServices::RemovePrinter FAILED with error:%d", serviceError);
    // Number 19 (jobs still queued) gets its own code so that it can be told apart from other
    // failures.
    m_nErrorCode = serviceError == kHasJobs ? kSetupErrorPrinterJobsQueued : kSetupErrorGeneralFailure;
    return false;
  }
  // The installed flag is cleared only when removal succeeded.
  m_bInstalled = 0;
  return true;
}

void CPrinterRecord::SetPrinterAsDefault() {
  m_nErrorCode = kSetupErrorNone;
  m_nOperation = kSetAsDefault;
  IPrinterServices* services = PrinterServices(u"SetPrinterAsDefault::No services available", m_nErrorCode);
  if (!services) return;
  // The call's own result is not used. Success is judged only by the services' last error being 0.
  services->SetPrinterAsDefault(m_strPrinterName.c_str());
  if (const std::int32_t serviceError = services->GetLastError()) {
    SetupLog(Log(), kLogAdvanced, u"CDriverServices::SetPrinterAsDefault FAILED with error:%d", serviceError);
    m_nErrorCode = kSetupErrorGeneralFailure;
  }
}

void CPrinterRecord::PrintTestPage() {
  m_nErrorCode = kSetupErrorNone;
  // The test page and the printing defaults share one operation number.
  m_nOperation = kTestPageAndDefaults;
  IPrinterServices* services = PrinterServices(u"PrintTestPage::No services available", m_nErrorCode);
  if (!services) return;
  services->PrintTestPage(m_strPrinterName.c_str());
  if (const std::int32_t serviceError = services->GetLastError()) {
    SetupLog(Log(), kLogAdvanced, u"CDriverServices::PrintTestPage FAILED with error:%d", serviceError);
    m_nErrorCode = kSetupErrorGeneralFailure;
  }
}

void CPrinterRecord::OpenPrintingDefaults(HWND parent) {
  m_nErrorCode = kSetupErrorNone;
  m_nOperation = kTestPageAndDefaults;
  IPrinterServices* services = PrinterServices(u"OpenPrintingDefaults::No services available", m_nErrorCode,
                                               u"ISetupServices::OpenPrintingDefaults FAILED to be loaded");
  if (!services) return;
  services->OpenPrintingDefaults(m_strPrinterName.c_str(), parent);
  if (const std::int32_t serviceError = services->GetLastError()) {
    SetupLog(Log(), kLogAdvanced, u"CDriverServices::OpenPrintingDefaults FAILED with error:%d", serviceError);
    m_nErrorCode = kSetupErrorGeneralFailure;
  }
}

void CPrinterRecord::LogDetails() const {
  // A connection is described by its server instead of by its printer name.
  if (m_bConnection) {
    SetupLogDetail(Log(), u"\t * Printer instance is pnp printer installed from server:%s with driver:%s",
                   m_strServerName, m_strDriverName);
  } else {
    SetupLogDetail(Log(), u"\t * %s is associated to driver:%s", m_strPrinterName, m_strDriverName);
  }
  if (m_bShared) {
    SetupLogDetail(Log(), u"\t * Printer instance is shared with share name printer installed from server:%s",
                   m_strServerName);
  }
  // The port line is written for every printer, connections included.
  SetupLogDetail(Log(), u"\t * Printer instance is associated to print port: %s", m_strPortName);
}
