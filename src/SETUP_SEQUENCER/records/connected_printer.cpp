// The backchannel query that fills a connected-printer record, and how connected printers compare.

#include "records/connected_printer.h"

#include "backchannel_services.h"
#include "records/service_access.h"

namespace {

// The setup error code of each backchannel services' number; any other gives 35.
struct QueryFailure {
  std::int32_t serviceError;
  std::int32_t errorCode;
};
// The table is searched in order and the first match wins; service numbers 4 and 6 share one setup
// code.
constexpr QueryFailure kQueryFailures[] = {
    {2, kSetupErrorPrinterQueryLowResources},                                      // no memory
    {4, kSetupErrorPrinterNotResponding},                                          // not a model of the package
    {5, kSetupErrorPrinterNotFound},                                               // no host or no answer
    {6, kSetupErrorPrinterNotResponding},                                          // offline
    {7, kSetupErrorPrinterModelNotSupported}, {12, kSetupErrorPrinterOverloaded},  // timed out
    {15, kSetupErrorFirewallClosed},                                               // protocol not supported
    {16, kSetupErrorPrinterNameNotResolved},  {17, kSetupErrorNetworkNotAccessible},
};

// For example, 12 gives kSetupErrorPrinterOverloaded, while 3, or any number not in the table,
// gives kSetupErrorGeneralFailure.
std::int32_t ErrorCodeOfQueryFailure(std::int32_t serviceError) {
  for (const QueryFailure& failure : kQueryFailures) {
    if (failure.serviceError == serviceError) return failure.errorCode;
  }
  return kSetupErrorGeneralFailure;
}

// The services' backchannel kinds 0, 1 and 2 are the record's 1, 2 and 3; others are unknown (0).
std::int32_t BackchannelKindOf(std::int32_t serviceKind) {
  // For example, 1 becomes 2, while -1 or 3 becomes 0.
  return serviceKind >= 0 && serviceKind <= 2 ? serviceKind + 1 : 0;
}

}  // namespace

// The printer must not be null, because CopyFrom calls through it without a check.
CConnectedPrinter::CConnectedPrinter(IConnectedPrinter* printer) { CopyFrom(printer); }

void CConnectedPrinter::CopyFrom(IConnectedPrinter* printer) {
  // A missing release resets m_Release to a default VersionRecord. A null IP address, by contrast,
  // leaves the previous m_strIpAddress in place.
  const VersionRecord* release = printer->GetRelease();
  m_Release = release ? *release : VersionRecord{};
  m_strAddress = TextOf(printer->GetAddress());
  if (const WCHAR* ipAddress = printer->GetIpAddress()) m_strIpAddress = ipAddress;
  m_bIpV4 = printer->IsIpV4Address();
  m_eBackchannelKind = BackchannelKindOf(printer->GetBackchannelKind());
  m_nModelId = printer->GetModelId();
}

bool CConnectedPrinter::BackchannelConnection(const std::u16string& packageInfPath) {
  // The error is cleared first, so a successful query leaves kSetupErrorNone behind.
  m_nErrorCode = kSetupErrorNone;
  const RecordBinding& binding = Binding();
  IBackchannelServices* services = FetchService(
      binding, &ISetupServices::GetIBackchannelServices, u"ADV-CConnectedPrinter::No services available",
      u"ADV-ISetupServices::GetIBackchannelServices creation failed: memory allocation failed", m_nErrorCode);
  if (!services) return false;
  // An empty INF path is passed as null, so the query is not limited to one package's models.
  const Released<IConnectedPrinter> printer(
      services->BackchannelConnection(m_strAddress.c_str(), packageInfPath.empty() ? nullptr : packageInfPath.c_str()));
  if (!printer) {
    // The services' last error is read straight after the failed call and then mapped through
    // kQueryFailures.
    const std::int32_t serviceError = services->GetLastError();
    SetupLog(binding.m_pLogger, kLogAdvanced, u"ADV-CBackchannelServices::BackchannelConnection FAILED with error:%d",
             serviceError);
    m_nErrorCode = ErrorCodeOfQueryFailure(serviceError);
    return false;
  }
  // On success every copied field is overwritten from the controller's answer, and m_nErrorCode
  // stays kSetupErrorNone.
  CopyFrom(printer.get());
  return true;
}

// m_Release, m_bOwned and m_nErrorCode are not compared, so two records that differ only in these
// are equal.
bool CConnectedPrinter::IsEqual(const CConnectedPrinter& other) const {
  if (this == &other) return true;
  return m_nModelId == other.m_nModelId && m_eBackchannelKind == other.m_eBackchannelKind &&
         m_strAddress == other.m_strAddress && m_strIpAddress == other.m_strIpAddress &&
         m_strDescription == other.m_strDescription && m_bIpV4 == other.m_bIpV4;
}
