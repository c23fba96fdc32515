#pragma once
// The threads of one query. Each takes the query's context (the watchdog its WatchDogsNeededInfo) and ends
// with a BackchannelStatus as its exit code.

#include "base/threads.h"

// Supervises: runs the reachability test, then the connection thread and its watchdog, and ends with the
// connection's result.
DWORD WINAPI BackchannelMonitorThread(LPVOID context);
// Tests whether the host answers.
DWORD WINAPI BackchannelPingThread(LPVOID context);
// Opens the connection over the path the caller's record chooses and runs the flagged questions.
DWORD WINAPI BackchannelConnectionThread(LPVOID context);
// Waits for the query's interruption and stops the connection attempt.
DWORD WINAPI WatchDogThread(LPVOID watchDogsNeededInfo);
