#pragma once
// A print port, and the rule by which an installed port stands for a candidate.

#include "setup_text.h"
#include "setup_value.h"
#include "value_interfaces.h"

enum PrintPortKind : std::int32_t {
  kDevicePort = 0,
  kStandardTcpIpPort = 1,
  kLprMonitorPort = 2,
  kOtherLocalPort = 3,
};

class CPrintPort final : public SetupValue<IPrintPort, CPrintPort> {
 public:
  const WCHAR* GetName() override { return name_.Get(); }
  const WCHAR* GetHostName() override { return hostName_.Get(); }
  const WCHAR* GetQueueName() override { return queueName_.Get(); }
  const WCHAR* GetIpAddress() override { return ipAddress_.Get(); }
  std::uint8_t IsByteCountEnabled() override { return byteCounting_; }
  std::int32_t GetKind() override { return kind_; }

  void SetName(const WCHAR* name) { name_.Set(name); }
  void SetIpAddress(const WCHAR* address) { ipAddress_.Set(address); }
  void SetHostName(const WCHAR* host) { hostName_.Set(host); }
  void SetQueueName(const WCHAR* queue) { queueName_.Set(queue); }
  void SetByteCountEnabled(bool enabled) { byteCounting_ = enabled ? 1 : 0; }
  void SetKind(std::int32_t kind) { kind_ = kind; }

  // Whether `a` and `b` are the same port: device ports by name; otherwise the same kind, and then local
  // ports by name, TCP/IP and LPR ports by queue, addresses and host (TCP/IP also by byte counting).
  friend bool PortsMatch(const CPrintPort& a, const CPrintPort& b);

 private:
  SetupText name_;
  SetupText ipAddress_;
  SetupText hostName_;
  SetupText queueName_;
  std::uint8_t byteCounting_ = 0;
  std::int32_t kind_ = kDevicePort;
};
