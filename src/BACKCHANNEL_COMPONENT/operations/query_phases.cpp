// After the reachability test a query of this component either downloads the accounting field definitions
// alone, or runs its connection and, when the RPC path found accounting available, the download after it.
// Each phase is a worker with its watchdog.

#include "download/http_backchannel.h"
#include "driver/query_context.h"
#include "driver/query_threads.h"

DWORD RunQueryPhases(QueryContext& query, DWORD reachability) {
  const QueryIn& in = *query.in;
  if (in.queryFlags == 0) return reachability;
  if (in.httpOnly != 0) return RunWorkerWithWatchdog(query, BackchannelHTTPThread);
  DWORD code = RunWorkerWithWatchdog(query, BackchannelConnectionThread);
  if (code == StatusSuccess && (in.queryFlags & QueryX86Accounting) &&
      query.out->accountingAvailability == AccountingAvailable) {
    const DWORD download = RunWorkerWithWatchdog(query, BackchannelHTTPThread);
    if (download != HttpDone) code = download;
  }
  return code;
}
