#pragma once
// Waits and synchronisation objects: events, mutexes, semaphores, waitable timers and critical sections.
// Named objects live in the machine root's namespace and are shared by all its processes; "Local\" and
// "Global\" are prefixes of names like any other text, and names are case-sensitive.

#include "base/handles.h"
#include "base/winerror.h"
#include "base/wintypes.h"

#define MAXIMUM_WAIT_OBJECTS 64

#define EVENT_MODIFY_STATE 0x0002u
#define EVENT_ALL_ACCESS 0x001F0003u
#define MUTEX_MODIFY_STATE 0x0001u
#define MUTEX_ALL_ACCESS 0x001F0001u
#define SEMAPHORE_MODIFY_STATE 0x0002u
#define SEMAPHORE_ALL_ACCESS 0x001F0003u
#define TIMER_QUERY_STATE 0x0001u
#define TIMER_MODIFY_STATE 0x0002u
#define TIMER_ALL_ACCESS 0x001F0003u

// ---- Waits ---------------------------------------------------------------------------------------
WINBASEAPI DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds);
WINBASEAPI DWORD WINAPI WaitForSingleObjectEx(HANDLE handle, DWORD milliseconds, BOOL alertable);
WINBASEAPI DWORD WINAPI WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all,
                                               DWORD milliseconds);
WINBASEAPI DWORD WINAPI WaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, BOOL wait_all,
                                                 DWORD milliseconds, BOOL alertable);

// ---- Events --------------------------------------------------------------------------------------
WINBASEAPI HANDLE WINAPI CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manual_reset, BOOL initial_state,
                                      LPCWSTR name);
WINBASEAPI HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manual_reset, BOOL initial_state,
                                      LPCSTR name);
WINBASEAPI HANDLE WINAPI OpenEventW(DWORD access, BOOL inherit, LPCWSTR name);
WINBASEAPI BOOL WINAPI SetEvent(HANDLE event);
WINBASEAPI BOOL WINAPI ResetEvent(HANDLE event);
WINBASEAPI BOOL WINAPI PulseEvent(HANDLE event);

// ---- Mutexes -------------------------------------------------------------------------------------
WINBASEAPI HANDLE WINAPI CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initial_owner, LPCWSTR name);
WINBASEAPI HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initial_owner, LPCSTR name);
WINBASEAPI HANDLE WINAPI OpenMutexW(DWORD access, BOOL inherit, LPCWSTR name);
WINBASEAPI BOOL WINAPI ReleaseMutex(HANDLE mutex);

// ---- Semaphores ----------------------------------------------------------------------------------
WINBASEAPI HANDLE WINAPI CreateSemaphoreW(LPSECURITY_ATTRIBUTES attributes, LONG initial_count, LONG maximum_count,
                                          LPCWSTR name);
WINBASEAPI HANDLE WINAPI OpenSemaphoreW(DWORD access, BOOL inherit, LPCWSTR name);
WINBASEAPI BOOL WINAPI ReleaseSemaphore(HANDLE semaphore, LONG release_count, LPLONG previous_count);

// ---- Waitable timers -----------------------------------------------------------------------------
// Due times follow the clock seam. A completion routine runs in the thread that set the timer, during its
// next alertable wait (WaitFor...Ex with `alertable`, SleepEx) once the timer fell due; the wait then answers
// WAIT_IO_COMPLETION.
using PTIMERAPCROUTINE = void(WINAPI*)(LPVOID argument, DWORD timer_low, DWORD timer_high);

WINBASEAPI HANDLE WINAPI CreateWaitableTimerW(LPSECURITY_ATTRIBUTES attributes, BOOL manual_reset, LPCWSTR name);
WINBASEAPI HANDLE WINAPI OpenWaitableTimerW(DWORD access, BOOL inherit, LPCWSTR name);
WINBASEAPI BOOL WINAPI SetWaitableTimer(HANDLE timer, const LARGE_INTEGER* due_time, LONG period,
                                        PTIMERAPCROUTINE completion, LPVOID argument, BOOL resume);
WINBASEAPI BOOL WINAPI CancelWaitableTimer(HANDLE timer);

// ---- Critical sections ---------------------------------------------------------------------------
// The Windows layout (40 bytes); DebugInfo carries the recursive mutex behind it, so a section entered in one
// module can be left in another.
struct RTL_CRITICAL_SECTION {
  PVOID DebugInfo;
  LONG LockCount;
  LONG RecursionCount;
  HANDLE OwningThread;  // the owner's thread id
  HANDLE LockSemaphore;
  ULONG_PTR SpinCount;
};
static_assert(offsetof(RTL_CRITICAL_SECTION, DebugInfo) == 0 && offsetof(RTL_CRITICAL_SECTION, LockCount) == 8);
static_assert(offsetof(RTL_CRITICAL_SECTION, RecursionCount) == 12);
static_assert(offsetof(RTL_CRITICAL_SECTION, OwningThread) == 16);
static_assert(offsetof(RTL_CRITICAL_SECTION, LockSemaphore) == 24);
static_assert(offsetof(RTL_CRITICAL_SECTION, SpinCount) == 32 && sizeof(RTL_CRITICAL_SECTION) == 40);
using CRITICAL_SECTION = RTL_CRITICAL_SECTION;
using LPCRITICAL_SECTION = RTL_CRITICAL_SECTION*;
using PCRITICAL_SECTION = RTL_CRITICAL_SECTION*;

WINBASEAPI void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section);
WINBASEAPI BOOL WINAPI InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spin_count);
WINBASEAPI void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section);
WINBASEAPI BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION section);
WINBASEAPI void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section);
WINBASEAPI void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section);
