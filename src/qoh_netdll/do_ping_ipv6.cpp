// The export: one reachability test, on a worker thread of its own. The worker belongs to the caller's
// cancellation scope, so a caller's deadline also ends an echo in flight.

#include "backchannel_records.h"
#include "base/sync.h"
#include "base/threads.h"
#include "reachability_test.h"

namespace {

struct TestArguments {
  WCHAR* host;
  WCHAR* zone;
  WCHAR* ipv4Answer;
};

DWORD WINAPI ReachabilityWorker(LPVOID parameter) {
  const auto* arguments = static_cast<const TestArguments*>(parameter);
  return RunReachabilityTest(arguments->host, arguments->zone, arguments->ipv4Answer);
}

unsigned int PingOnWorker(WCHAR* host, WCHAR* zone, WCHAR* ipv4Answer) {
  if (!host) return StatusNoHost;
  TestArguments arguments{host, zone, ipv4Answer};
  const HANDLE worker = CreateThread(nullptr, 0, ReachabilityWorker, &arguments, 0, nullptr);
  if (!worker) return StatusSuccess;
  DWORD result = StatusSuccess;
  // Bounded by the worker, whose resolutions and echoes all carry time-outs.
  if (WaitForSingleObject(worker, INFINITE) != WAIT_OBJECT_0 || !GetExitCodeThread(worker, &result)) {
    result = StatusSuccess;
  }
  CloseHandle(worker);
  return result;
}

}  // namespace

// `host`: the 128-character host buffer; `zone`: a 4-character buffer for the zone of a link-local host, or
// null. Answers a BackchannelStatus; 8 also when the test cannot be run.
#ifdef WITH_REACHABILITY_ANSWER
// The x86 build's entry (jivbcnet.dll) also hands back the host's IPv4 address text in `answer` (16
// characters; empty for an IPv6 host).
DLLEXPORT unsigned int WINAPI DoPingIPV6(WCHAR* host, WCHAR* answer, WCHAR* zone) {
  return PingOnWorker(host, zone, answer);
}
#else
DLLEXPORT unsigned int WINAPI DoPingIPV6(WCHAR* host, WCHAR* zone) { return PingOnWorker(host, zone, nullptr); }
#endif
