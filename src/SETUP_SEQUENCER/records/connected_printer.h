#pragma once
// One reachable printer controller, with the backchannel query that fills it.

#include <cstdint>
#include <string>

#include "records/record_binding.h"
#include "version_record.h"

class IConnectedPrinter;

class CConnectedPrinter {
 public:
  // The services' kinds 0 (RPC), 1 (web service) and 2, one up.
  enum BackchannelKind : std::int32_t { kRpcBackchannel = 1, kWebServiceBackchannel = 2, kOtherBackchannel = 3 };

  CConnectedPrinter() = default;
  explicit CConnectedPrinter(IConnectedPrinter* printer);

  static RecordBinding& Binding();

  // Asks the controller at the address (with a package INF path, only one of the package's models); true
  // when it answered, its values then copied into the record.
  bool BackchannelConnection(const std::u16string& packageInfPath);
  // The same printer: this very record, or equal model id, backchannel kind, address, IP address, third text
  // and IPv4 flag.
  bool IsEqual(const CConnectedPrinter& other) const;

  VersionRecord m_Release{};
  std::u16string m_strAddress;
  std::u16string m_strIpAddress;
  std::u16string m_strDescription;  // the third text, the steps' own
  std::int32_t m_bIpV4 = 0;
  std::int32_t m_eBackchannelKind = 0;
  std::int32_t m_nModelId = 0;
  std::uint8_t m_bOwned = 0;  // owned by the context rather than by the discovered list
  std::int32_t m_nErrorCode = 0;

 private:
  void CopyFrom(IConnectedPrinter* printer);
};
