#include "records/port_types.h"

namespace {

// The services' kinds of the port monitors the setup makes ports with.
constexpr std::int32_t kServiceTcpIp = 1;
constexpr std::int32_t kServiceLpr = 2;
constexpr std::int32_t kServiceLocal = 3;

}  // namespace

std::int32_t ServiceKindOfPortType(std::int32_t portType) {
  switch (portType) {
    case kPortTypeTcpIp:
      return kServiceTcpIp;
    case kPortTypeLocal:
      return kServiceLocal;
    case kPortTypeLpr:
      return kServiceLpr;
    default:
      return 0;
  }
}

std::int32_t PortTypeOfServiceKind(std::int32_t serviceKind, std::int32_t unknown) {
  switch (serviceKind) {
    case kServiceTcpIp:
      return kPortTypeTcpIp;
    case kServiceLpr:
      return kPortTypeLpr;
    case kServiceLocal:
      return kPortTypeLocal;
    default:
      return unknown;
  }
}
