#pragma once
// Clocks, dates and pauses. Every one runs on the machine root's virtual clock (winplat::clock), so that
// tests can make waits of seconds cost nothing and move the date.

#include "base/winerror.h"
#include "base/wintypes.h"

WINBASEAPI DWORD WINAPI GetTickCount(void);
WINBASEAPI ULONGLONG WINAPI GetTickCount64(void);
WINBASEAPI BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count);
WINBASEAPI BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency);
WINBASEAPI void WINAPI Sleep(DWORD milliseconds);
// Alertable, it runs the thread's timer completion routines that fall due meanwhile and then answers
// WAIT_IO_COMPLETION at once; otherwise (or when none fell due) it sleeps its whole span and answers 0.
WINBASEAPI DWORD WINAPI SleepEx(DWORD milliseconds, BOOL alertable);

// The C runtime's process clock (clock() with CLOCKS_PER_SEC 1000): milliseconds since the process started,
// on the virtual clock. Held in 64 bits, so that a process running for weeks never sees it wrap.
WINBASEAPI ULONGLONG _clock64(void);

WINBASEAPI void WINAPI GetSystemTime(LPSYSTEMTIME time);
// Local time of the host's time zone.
WINBASEAPI void WINAPI GetLocalTime(LPSYSTEMTIME time);
WINBASEAPI void WINAPI GetSystemTimeAsFileTime(LPFILETIME time);
WINBASEAPI BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* system_time, LPFILETIME file_time);
WINBASEAPI BOOL WINAPI FileTimeToSystemTime(const FILETIME* file_time, LPSYSTEMTIME system_time);
// Both use the time zone's current offset from UTC, as Windows does.
WINBASEAPI BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* file_time, LPFILETIME local_time);
WINBASEAPI BOOL WINAPI LocalFileTimeToFileTime(const FILETIME* local_time, LPFILETIME file_time);
WINBASEAPI LONG WINAPI CompareFileTime(const FILETIME* a, const FILETIME* b);
