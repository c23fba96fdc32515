#pragma once
// Port types of the sequencer (1 TCP/IP, 2 Local, 3 LPR, 4 other) and the services' port kinds (1 Standard
// TCP/IP, 2 LPR Port, 3 local, others).

#include <cstdint>

enum PortType : std::int32_t {
  kPortTypeTcpIp = 1,
  kPortTypeLocal = 2,
  kPortTypeLpr = 3,
  kPortTypeOther = 4,
};

// The services' kind of a sequencer port type; 0 for any other type.
std::int32_t ServiceKindOfPortType(std::int32_t portType);
// The sequencer's type of a services' port kind; `unknown` for any other kind (4 for ports, 0 for monitors).
std::int32_t PortTypeOfServiceKind(std::int32_t serviceKind, std::int32_t unknown);
