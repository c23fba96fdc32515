#pragma once
// Service control over the machine root's services: "Spooler" in every root, and the services a test
// declares (setup/service_seams.h), each stopped or running, or pending for a while on the platform clock
// with a wait hint. State is shared by every process of the root.
//
// Access follows the caller's identity: a user without administrator rights (registry/user_rights.h) may
// connect, enumerate and query, but not start, stop or change a service (ERROR_ACCESS_DENIED). A service with
// active dependents does not stop (ERROR_DEPENDENT_SERVICES_RUNNING); a service whose dependency does not
// run does not start (ERROR_SERVICE_DEPENDENCY_FAIL).

#include <cstddef>

#include "base/winerror.h"
#include "base/wintypes.h"

struct SC_HANDLE__;
using SC_HANDLE = SC_HANDLE__*;
using LPSC_HANDLE = SC_HANDLE*;

#define SERVICES_ACTIVE_DATABASEW u"ServicesActive"

#define SC_MANAGER_CONNECT 0x0001u
#define SC_MANAGER_CREATE_SERVICE 0x0002u
#define SC_MANAGER_ENUMERATE_SERVICE 0x0004u
#define SC_MANAGER_LOCK 0x0008u
#define SC_MANAGER_QUERY_LOCK_STATUS 0x0010u
#define SC_MANAGER_MODIFY_BOOT_CONFIG 0x0020u
#define SC_MANAGER_ALL_ACCESS 0x000F003Fu

#define SERVICE_QUERY_CONFIG 0x0001u
#define SERVICE_CHANGE_CONFIG 0x0002u
#define SERVICE_QUERY_STATUS 0x0004u
#define SERVICE_ENUMERATE_DEPENDENTS 0x0008u
#define SERVICE_START 0x0010u
#define SERVICE_STOP 0x0020u
#define SERVICE_PAUSE_CONTINUE 0x0040u
#define SERVICE_INTERROGATE 0x0080u
#define SERVICE_USER_DEFINED_CONTROL 0x0100u
#define SERVICE_ALL_ACCESS 0x000F01FFu

#define SERVICE_WIN32_OWN_PROCESS 0x00000010u
#define SERVICE_WIN32_SHARE_PROCESS 0x00000020u

#define SERVICE_STOPPED 0x00000001u
#define SERVICE_START_PENDING 0x00000002u
#define SERVICE_STOP_PENDING 0x00000003u
#define SERVICE_RUNNING 0x00000004u
#define SERVICE_CONTINUE_PENDING 0x00000005u
#define SERVICE_PAUSE_PENDING 0x00000006u
#define SERVICE_PAUSED 0x00000007u

#define SERVICE_ACCEPT_STOP 0x00000001u

#define SERVICE_CONTROL_STOP 0x00000001u
#define SERVICE_CONTROL_INTERROGATE 0x00000004u

#define SERVICE_ACTIVE 0x00000001u
#define SERVICE_INACTIVE 0x00000002u
#define SERVICE_STATE_ALL 0x00000003u

enum SC_STATUS_TYPE { SC_STATUS_PROCESS_INFO = 0 };

struct SERVICE_STATUS {
  DWORD dwServiceType;
  DWORD dwCurrentState;
  DWORD dwControlsAccepted;
  DWORD dwWin32ExitCode;
  DWORD dwServiceSpecificExitCode;
  DWORD dwCheckPoint;
  DWORD dwWaitHint;
};
static_assert(offsetof(SERVICE_STATUS, dwServiceType) == 0 && offsetof(SERVICE_STATUS, dwCurrentState) == 4);
static_assert(offsetof(SERVICE_STATUS, dwControlsAccepted) == 8 && offsetof(SERVICE_STATUS, dwWin32ExitCode) == 12);
static_assert(offsetof(SERVICE_STATUS, dwServiceSpecificExitCode) == 16);
static_assert(offsetof(SERVICE_STATUS, dwCheckPoint) == 20 && offsetof(SERVICE_STATUS, dwWaitHint) == 24);
static_assert(sizeof(SERVICE_STATUS) == 28);
using LPSERVICE_STATUS = SERVICE_STATUS*;

struct SERVICE_STATUS_PROCESS {
  DWORD dwServiceType;
  DWORD dwCurrentState;
  DWORD dwControlsAccepted;
  DWORD dwWin32ExitCode;
  DWORD dwServiceSpecificExitCode;
  DWORD dwCheckPoint;
  DWORD dwWaitHint;
  DWORD dwProcessId;
  DWORD dwServiceFlags;
};
static_assert(offsetof(SERVICE_STATUS_PROCESS, dwCurrentState) == 4);
static_assert(offsetof(SERVICE_STATUS_PROCESS, dwCheckPoint) == 20);
static_assert(offsetof(SERVICE_STATUS_PROCESS, dwWaitHint) == 24);
static_assert(offsetof(SERVICE_STATUS_PROCESS, dwProcessId) == 28);
static_assert(offsetof(SERVICE_STATUS_PROCESS, dwServiceFlags) == 32);
static_assert(sizeof(SERVICE_STATUS_PROCESS) == 36);
using LPSERVICE_STATUS_PROCESS = SERVICE_STATUS_PROCESS*;

struct ENUM_SERVICE_STATUSW {
  LPWSTR lpServiceName;
  LPWSTR lpDisplayName;
  SERVICE_STATUS ServiceStatus;
};
static_assert(offsetof(ENUM_SERVICE_STATUSW, lpServiceName) == 0);
static_assert(offsetof(ENUM_SERVICE_STATUSW, lpDisplayName) == 8);
static_assert(offsetof(ENUM_SERVICE_STATUSW, ServiceStatus) == 16);
static_assert(sizeof(ENUM_SERVICE_STATUSW) == 48);
using LPENUM_SERVICE_STATUSW = ENUM_SERVICE_STATUSW*;

// This machine only: a null or empty machine name, or its own computer name; another machine's gives
// RPC_S_SERVER_UNAVAILABLE. The database is the active one (null or SERVICES_ACTIVE_DATABASEW).
WINBASEAPI SC_HANDLE WINAPI OpenSCManagerW(LPCWSTR machine_name, LPCWSTR database_name, DWORD desired_access);
// A service by its key name, any case; ERROR_SERVICE_DOES_NOT_EXIST for an unknown one.
WINBASEAPI SC_HANDLE WINAPI OpenServiceW(SC_HANDLE manager, LPCWSTR service_name, DWORD desired_access);
WINBASEAPI BOOL WINAPI CloseServiceHandle(SC_HANDLE handle);
// SC_STATUS_PROCESS_INFO only; a buffer below 36 bytes: ERROR_INSUFFICIENT_BUFFER with the size needed.
WINBASEAPI BOOL WINAPI QueryServiceStatusEx(SC_HANDLE service, SC_STATUS_TYPE info_level, LPBYTE buffer,
                                            DWORD buffer_size, LPDWORD bytes_needed);
// SERVICE_CONTROL_STOP and SERVICE_CONTROL_INTERROGATE. A stop leaves the service stopped at once or stop
// pending for as long as the service takes; *status tells which.
WINBASEAPI BOOL WINAPI ControlService(SC_HANDLE service, DWORD control, LPSERVICE_STATUS status);
WINBASEAPI BOOL WINAPI StartServiceW(SC_HANDLE service, DWORD argument_count, LPCWSTR* arguments);
// Every service that depends on this one, directly or not, in the order they are stopped in (a service's
// own dependents before it), filtered by SERVICE_ACTIVE / SERVICE_INACTIVE. The names follow the array in
// the buffer. A short buffer: ERROR_MORE_DATA, no entries, *bytes_needed the size of all.
WINBASEAPI BOOL WINAPI EnumDependentServicesW(SC_HANDLE service, DWORD service_state, LPENUM_SERVICE_STATUSW services,
                                              DWORD buffer_size, LPDWORD bytes_needed, LPDWORD services_returned);
