#pragma once
// What the threads of one query share. The export owns it and frees it after every thread of the query ended.

#include <atomic>
#include <string>

#include "base/sync.h"
#include "net/cancellation_scope.h"
#include "profile/component_profile.h"

class BackchannelInterface;

inline constexpr std::size_t kHostChars = 128;

struct QueryContext {
  char16_t host[kHostChars] = {};  // the caller's host; the reachability step may rewrite it
  QueryIn* in = nullptr;
  QueryOut* out = nullptr;
  // The connection slot and its lock, set by the monitor for the connection thread and the watchdog.
  CRITICAL_SECTION* section = nullptr;
  BackchannelInterface** slot = nullptr;
  // This query's own interruption event, and the scope all its threads run in (its deadline is the
  // query's time-out).
  std::u16string interruptionEventName;
  winplat::CancellationHandle scope;
  // Under `section`: an HTTP download holds its object, which the watchdog's stop ends.
  bool downloadLive = false;
  // Set by the watchdog when it stopped an attempt that had not opened yet.
  std::atomic<bool> attemptStopped{false};
};

// The watchdog's parameters.
struct WatchDogsNeededInfo {
  HANDLE connectionThread = nullptr;
  QueryContext* query = nullptr;
};
