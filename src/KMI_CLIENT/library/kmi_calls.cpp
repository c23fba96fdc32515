/*
 * Maps a raised RPC status to kUnreachable or kFailure, and holds the pause the busy rules wait
 * between attempts.
 */
#include "kmi_calls.h"

#include "base/time.h"

namespace kmi {
LONG unreachable_or_failure(RPC_STATUS status) {
  const bool unreachable =
      status == RPC_S_NOT_LISTENING || status == RPC_S_SERVER_UNAVAILABLE || status == RPC_S_CALL_FAILED_DNE;
  return unreachable ? kUnreachable : kFailure;
}

void busy_pause() { Sleep(kBusyPauseMs); }

}  // namespace kmi
