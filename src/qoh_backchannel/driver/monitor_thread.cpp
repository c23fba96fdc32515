// The monitor of a query: the reachability test first, then the component's phases, each a worker thread with
// its watchdog.

#include "base/sync.h"
#include "base/threads.h"
#include "driver/backchannel_interface.h"
#include "driver/query_context.h"
#include "driver/query_threads.h"
#include "driver/query_trace.h"

namespace {

DWORD ExitCodeOr(HANDLE thread, std::u16string_view failureTrace) {
  DWORD code = StatusFailure;
  if (!GetExitCodeThread(thread, &code)) {
    TraceStep(kMonitorTrace, failureTrace);
    code = StatusFailure;
  }
  return code;
}

// Runs the reachability test to its end; answers its status.
DWORD RunReachabilityTest(QueryContext& query) {
  const HANDLE ping = CreateThread(nullptr, 0, BackchannelPingThread, &query, 0, nullptr);
  if (!ping) {
    TraceStep(kMonitorTrace, u"Failed to create Child Thread BackchannelPingThread");
    return StatusFailure;
  }
  // Bounded by the ping thread, whose echoes and resolutions end at the query's deadline.
  WaitForSingleObject(ping, INFINITE);
  const DWORD code = ExitCodeOr(ping, u"Failed to get BackchannelPingThread exit code");
  TraceStep(kMonitorTrace, code != StatusNoHost && code != StatusOffline
                               ? u"PING successful"
                               : u"PING thread exited with PRINTER_OFFLINE or NO_DNS_NAME_ENTRY");
  CloseHandle(ping);
  return code;
}

}  // namespace

DWORD RunWorkerWithWatchdog(QueryContext& query, LPTHREAD_START_ROUTINE worker) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  BackchannelInterface* slot = nullptr;
  query.section = &section;
  query.slot = &slot;
  TraceStep(kMonitorTrace, u"Instantiation of ConnectionThread...");
  const HANDLE connection = CreateThread(nullptr, 0, worker, &query, CREATE_SUSPENDED, nullptr);
  if (!connection) {
    TraceStep(kMonitorTrace, u"::Failed to create slave Thread BackchannelConnectionThread");
    query.section = nullptr;
    query.slot = nullptr;
    DeleteCriticalSection(&section);
    return StatusFailure;
  }
  WatchDogsNeededInfo watchDogsNeededInfo{connection, &query};
  TraceStep(kMonitorTrace, u"Instantiation of WatchdogThread...");
  const HANDLE watchdog = CreateThread(nullptr, 0, WatchDogThread, &watchDogsNeededInfo, CREATE_SUSPENDED, nullptr);
  if (!watchdog) TraceStep(kMonitorTrace, u"Launching the watchdog FAILED - Going on with NO LISTENER!");

  TraceStep(kMonitorTrace, u"Unleashing hBackchannelConnectionThread...");
  SetThreadPriority(connection, THREAD_PRIORITY_ABOVE_NORMAL);
  ResumeThread(connection);
  if (watchdog) {
    TraceStep(kMonitorTrace, u"Unleashing hWatchDogThread...");
    SetThreadPriority(watchdog, THREAD_PRIORITY_NORMAL);
    ResumeThread(watchdog);
  }
  TraceStep(kMonitorTrace, u"WAITING for both BackchannelConnectionThead and WatchDog");
  // Bounded by the query's own threads: the connection's waits end at the deadline, the watchdog's with the
  // connection thread.
  const HANDLE threads[2] = {connection, watchdog};
  WaitForMultipleObjects(watchdog ? 2 : 1, threads, TRUE, INFINITE);
  TraceStep(kMonitorTrace, u"DONE WAITING for both BackchannelConnectionThead and WatchDog");
  const DWORD code = ExitCodeOr(connection, u"Failed to get hBackchannelConnectionThread exit code");
  TraceStep(kMonitorTrace, u"TERMINATION and CLEANING");
  CloseHandle(connection);
  if (watchdog) CloseHandle(watchdog);
  query.section = nullptr;
  query.slot = nullptr;
  DeleteCriticalSection(&section);
  return code;
}

DWORD WINAPI BackchannelMonitorThread(LPVOID context) {
  auto* query = static_cast<QueryContext*>(context);
  if (!query) return StatusFailure;
  const DWORD reachability = RunReachabilityTest(*query);
  if (reachability == StatusNoHost || reachability == StatusOffline || reachability == StatusFailure) {
    return reachability;
  }
  // A query whose time ran out during the test opens no connection.
  if (query->scope.ended()) return StatusTimeout;
  return RunQueryPhases(*query, reachability);
}
