// After the reachability test a query of this component runs its connection, with the watchdog.

#include "driver/query_threads.h"

DWORD RunQueryPhases(QueryContext& query, DWORD) { return RunWorkerWithWatchdog(query, BackchannelConnectionThread); }
