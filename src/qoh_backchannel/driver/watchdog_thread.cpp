// The watchdog of a query: waits for the end of the connection thread or for the query's interruption. At the
// interruption it marks the live attempt interrupted and cancels the query's scope, which ends every wait of
// the query's threads: an attempt not yet open then fails at once and its thread ends with 6; on an open
// connection the question in flight ends and every later one answers 7.

#include "base/sync.h"
#include "driver/backchannel_interface.h"
#include "driver/query_context.h"
#include "driver/query_threads.h"
#include "driver/query_trace.h"

namespace {

void StopConnection(QueryContext& query) {
  TraceStep(kWatchdogTrace, u"TERMINATION signal has been caught");
  TraceStep(kWatchdogTrace, u"ATTEMPTING TAKING OWNERSHIP on ConnectionCS...");
  EnterCriticalSection(query.section);
  TraceStep(kWatchdogTrace, u"ConnectionCS OWNERSHIP GRANTED...");
  BackchannelInterface* connection = *query.slot;
  const bool notYetOpen = connection && connection->Interrupt() == 0;
  if (notYetOpen) query.attemptStopped = true;
  query.scope.cancel();
  if (notYetOpen) {
    // The cancellation takes the place of suspending the thread and of ending it by force.
    TraceStep(kWatchdogTrace, u"SUSPEND BACKCHANNEL CONNECTION GRANTED...");
    TraceStep(kWatchdogTrace, u"TERMINATE BACKCHANNEL CONNECTION GRANTED...");
  }
  if (query.downloadLive) {
    // The download ends between two blocks, as a suspended and terminated thread would.
    TraceStep(kWatchdogTrace, u"SUSPENDING HTTP BACKCHANNEL CONNECTION...");
    TraceStep(kWatchdogTrace, u"TERMINATING HTTP BACKCHANNEL CONNECTION...");
  }
  TraceStep(kWatchdogTrace, u"RELEASING OWNERSHIP on ConnectionCS...");
  LeaveCriticalSection(query.section);
  TraceStep(kWatchdogTrace, u"ConnectionCS OWNERSHIP released...");
}

}  // namespace

DWORD WINAPI WatchDogThread(LPVOID watchDogsNeededInfo) {
  const auto* info = static_cast<const WatchDogsNeededInfo*>(watchDogsNeededInfo);
  if (!info || !info->query || !info->connectionThread) return 0;
  QueryContext& query = *info->query;
  const HANDLE interruption = OpenEventW(EVENT_ALL_ACCESS, FALSE, query.interruptionEventName.c_str());
  if (!interruption) {
    TraceStep(kWatchdogTrace, u"Failed to open TERMINATION_SIGNAL");
    return 0;
  }
  TraceStep(kWatchdogTrace, u"IN WAITING FOR EITHER TERMINATION_SIGNAL OR BACKCHANNEL CONNECTION COMPLETION");
  // Bounded by the connection thread, whose waits end at the query's deadline.
  const HANDLE waited[2] = {info->connectionThread, interruption};
  const DWORD which = WaitForMultipleObjects(2, waited, FALSE, INFINITE);
  TraceStep(kWatchdogTrace, u"DONE WAITING");
  if (which == WAIT_OBJECT_0) {
    TraceStep(kWatchdogTrace, u"received notification of Backchannel connection termination");
  } else {
    StopConnection(query);
  }
  CloseHandle(interruption);
  TraceStep(kWatchdogTrace, u"TERMINATION and CLEANING");
  return 0;
}
