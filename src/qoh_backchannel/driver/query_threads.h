#pragma once
// The threads of one query. Each takes the query's context (the watchdog its WatchDogsNeededInfo) and ends
// with a BackchannelStatus as its exit code.

#include "base/threads.h"

struct QueryContext;

// Supervises: runs the reachability test, then the query's phases, and ends with their result.
DWORD WINAPI BackchannelMonitorThread(LPVOID context);
// Tests whether the host answers.
DWORD WINAPI BackchannelPingThread(LPVOID context);
// Opens the connection over the path the caller's record chooses and runs the flagged questions.
DWORD WINAPI BackchannelConnectionThread(LPVOID context);
// Waits for the query's interruption and stops the connection attempt.
DWORD WINAPI WatchDogThread(LPVOID watchDogsNeededInfo);

// Runs a worker thread of the query (it takes the query's context) beside its watchdog until both ended, with
// a fresh connection slot; answers the worker's exit code.
DWORD RunWorkerWithWatchdog(QueryContext& query, LPTHREAD_START_ROUTINE worker);
// What a query does after a reachability test that let it go on (each component has its own).
DWORD RunQueryPhases(QueryContext& query, DWORD reachability);
