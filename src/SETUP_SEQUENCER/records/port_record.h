#pragma once
// One print port, installed or to be installed, with the port services' operations on it.

#include <cstdint>
#include <string>

#include "records/port_types.h"
#include "records/record_binding.h"

class IPrintPort;

class CPortRecord {
 public:
  enum Operation : std::int32_t { kInstall = 1, kValidateName = 3, kValidateServer = 4 };

  CPortRecord() = default;
  explicit CPortRecord(IPrintPort* port);

  static RecordBinding& Binding();

  // The outcome is the error code: 0 the name is free, 20 the record now holds the services' proposal, 32
  // the name is too long, 35 other failures.
  void ValidatePortName();
  // The services' answer; the created flag is set either way.
  bool InstallPrintPort();
  // 0 failure, 1 a controller answers at the host address (its own IP address is kept when it differs), 2
  // the same with the services' last error 7.
  std::int32_t ValidateServer();
  // Whether this port (the one searched) is `installed`: for LPR ports equal names; otherwise equal names,
  // equal queues, equal hosts or IP addresses, equal types and equal byte counting. Texts ignore case.
  bool IsEqual(const CPortRecord& installed) const;
  // Its description, written only when the logger's level is exactly 1.
  void LogDetails() const;

  // The services' proposals for a new port; they change no record. Empty texts on failure.
  static std::u16string PrefetchPortName(const std::u16string& address, std::int32_t modelId, std::int32_t portType);
  static std::u16string PrefetchQueueName(std::int32_t modelId);
  static std::uint8_t PrefetchByteCountEnabled(std::int32_t modelId);

  std::u16string m_strPortName;
  std::u16string m_strQueueName;
  std::u16string m_strHostAddress;
  std::u16string m_strIpAddress;
  std::int32_t m_ePortType = 0;  // PortType
  std::uint8_t m_bByteCounting = 0;
  std::uint8_t m_bCreated = 0;  // its installation was attempted
  std::uint8_t m_bListed = 0;   // a copy is in the context's print ports
  std::int32_t m_nErrorCode = 0;
  std::int32_t m_nOperation = 0;
};
