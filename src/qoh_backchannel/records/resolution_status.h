#pragma once
// The statuses that a failed name resolution gives in both reachability tests (the component's down-level
// ping and the reachability DLL), by the Winsock error it failed with. The name-service errors (11001 to 11004)
// and everything else each test maps itself.

#include <optional>

#include "backchannel_records.h"

inline std::optional<BackchannelStatus> ResolutionFailureStatus(int winsockError) {
  switch (winsockError) {
    case 8:       // not enough memory
    case 10024:   // too many open sockets
    case 10048:   // address in use
    case 10055:   // no buffer space
    case 10067:   // too many processes
    case 10106:   // provider failed to initialise
      return StatusOutOfResources;
    case 10050:   // network down
    case 10051:   // network unreachable
    case 10052:   // network reset
    case 10053:   // connection aborted
    case 10065:   // host unreachable
    case 10091:   // network subsystem not ready
      return StatusNetworkUnreachable;
    case 10061:   // refused
    case 10064:   // host down
    case 10101:   // disconnected
      return StatusOffline;
    default:
      return std::nullopt;
  }
}
