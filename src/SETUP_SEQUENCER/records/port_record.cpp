// The port services' operations on a port record, the port proposals, and how ports compare.

#include "records/port_record.h"

#include <cwctype>

#include "port_services.h"
#include "records/service_access.h"

namespace {

constexpr std::int32_t kNameTooLong = 7;  // the port services' number for a name of 64 characters or more

constexpr char16_t kNoPortServices[] = u"ISetupServices::GetIPortServices FAILED to be loaded";

// noInterface defaults to the shared text; only the Prefetch helpers pass their own.
IPortServices* PortServices(const char16_t* noServices, std::int32_t& errorCode,
                            const char16_t* noInterface = kNoPortServices) {
  return FetchService(CPortRecord::Binding(), &ISetupServices::GetIPortServices, noServices, noInterface, errorCode);
}

const CLogBinding* Log() { return CPortRecord::Binding().m_pLogger; }

// Compares one UTF-16 unit at a time through towupper, after the lengths match. For example,
// u"lpt1" equals u"LPT1", but u"LPT1 " does not.
bool SameText(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::towupper(static_cast<wint_t>(a[i])) != std::towupper(static_cast<wint_t>(b[i]))) return false;
  }
  return true;
}

// The text of a string a service handed out, released; empty for none.
std::u16string TakeText(IString* handed) {
  // Wrapping the string at once ties it to this scope whether or not it holds text.
  const Released<IString> string(handed);
  return string ? TextOf(string->GetText()) : std::u16string();
}

}  // namespace

CPortRecord::CPortRecord(IPrintPort* port)
    : m_strPortName(TextOf(port->GetName())),
      m_strQueueName(TextOf(port->GetQueueName())),
      m_strHostAddress(TextOf(port->GetHostName())),
      m_strIpAddress(TextOf(port->GetIpAddress())),
      m_ePortType(PortTypeOfServiceKind(port->GetKind(), kPortTypeOther)),
      m_bByteCounting(port->IsByteCountEnabled()) {}

void CPortRecord::ValidatePortName() {
  m_nErrorCode = kSetupErrorNone;
  m_nOperation = kValidateName;
  IPortServices* services = PortServices(u"ValidatePortName::No services available", m_nErrorCode);
  if (!services) return;
  const Released<IPrintPort> free(services->ValidatePortName(m_strPortName.c_str()));
  if (!free) {
    const std::int32_t serviceError = services->GetLastError();
    // Number 7 (a name of 64 characters or more) gets its own setup code; every other refusal is a
    // general failure.
    m_nErrorCode = serviceError == kNameTooLong ? kSetupErrorPortNameTooLong : kSetupErrorGeneralFailure;
    SetupLog(Log(), kLogAdvanced, u"CDriverServices::ValidatePortName FAILED with error:%d", serviceError);
    return;
  }
  const std::u16string freeName = TextOf(free->GetName());
  // The services answer with a free name. When it differs from the name asked for, the record
  // takes it and the error code says the name existed; an equal name leaves the code at none.
  if (freeName != m_strPortName) {
    m_strPortName = freeName;
    m_nErrorCode = kSetupErrorPortNameExists;
  }
}

bool CPortRecord::InstallPrintPort() {
  m_nErrorCode = kSetupErrorNone;
  m_nOperation = kInstall;
  IPortServices* services = PortServices(u"InstallPrintPort::No services available", m_nErrorCode);
  if (!services) return false;
  const bool installed =
      services->InstallPrintPort(m_strPortName.c_str(), ServiceKindOfPortType(m_ePortType), m_strHostAddress.c_str(),
                                 m_strQueueName.c_str(), m_strIpAddress.c_str(), m_bByteCounting);
  if (!installed) {
    SetupLog(Log(), kLogAdvanced, u"CDriverServices::InstallPrintPort FAILED with error:%d", services->GetLastError());
    m_nErrorCode = kSetupErrorGeneralFailure;
  }
  // The flag is set even when installation failed, so it records an attempt, not a success.
  m_bCreated = 1;
  return installed;
}

std::int32_t CPortRecord::ValidateServer() {
  m_nErrorCode = kSetupErrorNone;
  m_nOperation = kValidateServer;
  IPortServices* services = PortServices(u"ValidateServer::No services available", m_nErrorCode);
  if (!services) return 0;
  std::uint8_t sameAddress = 0;
  IString* ipAddress = nullptr;
  const bool valid = services->ValidateServer(m_strHostAddress.c_str(), &sameAddress, &ipAddress);
  // The answered text is taken before the validity check, so the handed string is dealt with on
  // both paths.
  const std::u16string answered = TakeText(ipAddress);
  if (!valid) {
    m_nErrorCode = kSetupErrorGeneralFailure;
    return 0;
  }
  // A controller that reports no address of its own leaves the record's as it was.
  if (!sameAddress && !answered.empty()) m_strIpAddress = answered;
  // The last error is read even after a success, and a 7 there makes the result 2 instead of 1.
  return services->GetLastError() == kNameTooLong ? 2 : 1;
}

bool CPortRecord::IsEqual(const CPortRecord& installed) const {
  if (!SameText(m_strPortName, installed.m_strPortName)) return false;
  // An LPR record compares names only and does not check the installed port's type, so an
  // installed port of any type with the same name matches.
  if (m_ePortType == kPortTypeLpr) return true;
  // Either the host or the IP address may match, so a record whose host text differs from the
  // installed port's still matches on an equal IP address.
  return SameText(m_strQueueName, installed.m_strQueueName) &&
         (SameText(m_strHostAddress, installed.m_strHostAddress) ||
          SameText(m_strIpAddress, installed.m_strIpAddress)) &&
         m_ePortType == installed.m_ePortType && m_bByteCounting == installed.m_bByteCounting;
}

void CPortRecord::LogDetails() const {
  const char16_t* const types[] = {u"TCP/IP", u"Local", u"LPR", u"System"};
  // Types 1 to 4 index the table from 0, so type 3 gives types[2], "LPR". Any other value,
  // including 0 from a default record, logs "Unknown!".
  const char16_t* type =
      m_ePortType >= kPortTypeTcpIp && m_ePortType <= kPortTypeOther ? types[m_ePortType - 1] : u"Unknown!";
  SetupLogDetail(Log(), u"\t * %s is of %s type", m_strPortName, type);
  if (m_ePortType == kPortTypeTcpIp) {
    SetupLogDetail(Log(), u"\t\t * TCP/IP server name:%s", m_strHostAddress);
    SetupLogDetail(Log(), u"\t\t * TCP/IP queue name:%s", m_strQueueName);
    SetupLogDetail(Log(), u"\t\t * TCP/IP byte count enabled:%d", m_bByteCounting);
  }
}

std::u16string CPortRecord::PrefetchPortName(const std::u16string& address, std::int32_t modelId,
                                             std::int32_t portType) {
  // A proposal has no record to report on, so the error code FetchService is handed is a local one
  // that is then dropped.
  std::int32_t errorCode = kSetupErrorNone;
  IPortServices* services = PortServices(u"PrefetchPortName::No services available", errorCode,
                                         u"PrefetchPortName::GetIPortServices FAILED to be loaded");
  if (!services) return {};
  IString* name = services->PrefetchPortName(address.c_str(), modelId, ServiceKindOfPortType(portType));
  // A null name is logged, and TakeText then turns it into the empty text.
  if (!name) {
    SetupLog(Log(), kLogAdvanced, u"PrefetchPortName::PrefetchPortName FAILED with error:%d", services->GetLastError());
  }
  return TakeText(name);
}

std::u16string CPortRecord::PrefetchQueueName(std::int32_t modelId) {
  std::int32_t errorCode = kSetupErrorNone;
  IPortServices* services = PortServices(u"PrefetchQueueName::No services available", errorCode,
                                         u"PrefetchQueueName::GetIPortServices FAILED to be loaded");
  if (!services) return {};
  IString* queue = services->PrefetchQueueName(modelId);
  if (!queue) {
    SetupLog(Log(), kLogAdvanced, u"PrefetchPortName::PrefetchQueueName FAILED with error:%d",
             services->GetLastError());
  }
  return TakeText(queue);
}

std::uint8_t CPortRecord::PrefetchByteCountEnabled(std::int32_t modelId) {
  std::int32_t errorCode = kSetupErrorNone;
  IPortServices* services = PortServices(u"PrefetchByteCountEnabled::No services available", errorCode,
                                         u"PrefetchByteCountEnabled::GetIPortServices FAILED to be loaded");
  // Without services the answer is 0, the same as byte counting off.
  return services ? services->PrefetchByteCountEnabled(modelId) : 0;
}
