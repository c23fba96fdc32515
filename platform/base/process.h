#pragma once
// Processes, anonymous pipes, handle duplication and the program's command line. Programs are host
// executables carrying their Windows names, found through the machine root like any file.

#include "base/threads.h"
#include "base/handles.h"
#include "base/winerror.h"
#include "base/wintypes.h"

using LPHANDLE = HANDLE*;

#define DEBUG_PROCESS 0x00000001u
#define DEBUG_ONLY_THIS_PROCESS 0x00000002u
#define DETACHED_PROCESS 0x00000008u
#define CREATE_NEW_CONSOLE 0x00000010u
#define NORMAL_PRIORITY_CLASS 0x00000020u
#define IDLE_PRIORITY_CLASS 0x00000040u
#define HIGH_PRIORITY_CLASS 0x00000080u
#define CREATE_NEW_PROCESS_GROUP 0x00000200u
#define CREATE_UNICODE_ENVIRONMENT 0x00000400u
#define CREATE_DEFAULT_ERROR_MODE 0x04000000u
#define CREATE_NO_WINDOW 0x08000000u

#define STARTF_USESHOWWINDOW 0x00000001u
#define STARTF_USESTDHANDLES 0x00000100u

#define PROCESS_TERMINATE 0x0001u
#define PROCESS_VM_READ 0x0010u
#define PROCESS_DUP_HANDLE 0x0040u
#define PROCESS_QUERY_INFORMATION 0x0400u
#define PROCESS_QUERY_LIMITED_INFORMATION 0x1000u
#define PROCESS_ALL_ACCESS 0x001FFFFFu

#define DUPLICATE_CLOSE_SOURCE 0x00000001u
#define DUPLICATE_SAME_ACCESS 0x00000002u

struct STARTUPINFOW {
  DWORD cb;
  LPWSTR lpReserved;
  LPWSTR lpDesktop;
  LPWSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
};
static_assert(offsetof(STARTUPINFOW, cb) == 0 && offsetof(STARTUPINFOW, lpReserved) == 8);
static_assert(offsetof(STARTUPINFOW, lpDesktop) == 16 && offsetof(STARTUPINFOW, lpTitle) == 24);
static_assert(offsetof(STARTUPINFOW, dwX) == 32 && offsetof(STARTUPINFOW, dwY) == 36);
static_assert(offsetof(STARTUPINFOW, dwXSize) == 40 && offsetof(STARTUPINFOW, dwYSize) == 44);
static_assert(offsetof(STARTUPINFOW, dwXCountChars) == 48 && offsetof(STARTUPINFOW, dwYCountChars) == 52);
static_assert(offsetof(STARTUPINFOW, dwFillAttribute) == 56 && offsetof(STARTUPINFOW, dwFlags) == 60);
static_assert(offsetof(STARTUPINFOW, wShowWindow) == 64 && offsetof(STARTUPINFOW, cbReserved2) == 66);
static_assert(offsetof(STARTUPINFOW, lpReserved2) == 72 && offsetof(STARTUPINFOW, hStdInput) == 80);
static_assert(offsetof(STARTUPINFOW, hStdOutput) == 88 && offsetof(STARTUPINFOW, hStdError) == 96);
static_assert(sizeof(STARTUPINFOW) == 104);
using LPSTARTUPINFOW = STARTUPINFOW*;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
static_assert(offsetof(PROCESS_INFORMATION, hProcess) == 0 && offsetof(PROCESS_INFORMATION, hThread) == 8);
static_assert(offsetof(PROCESS_INFORMATION, dwProcessId) == 16 && offsetof(PROCESS_INFORMATION, dwThreadId) == 20);
static_assert(sizeof(PROCESS_INFORMATION) == 24);
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// With no application name the program is the command line's first token (".exe" added when it has no
// extension), searched in the calling program's folder, the current folder, the system and Windows folders
// and PATH. The child sees the whole command line through GetCommandLineW. CREATE_SUSPENDED starts the
// child at once; ResumeThread on its thread handle then only counts down.
WINBASEAPI BOOL WINAPI CreateProcessW(LPCWSTR application_name, LPWSTR command_line,
                                      LPSECURITY_ATTRIBUTES process_attributes,
                                      LPSECURITY_ATTRIBUTES thread_attributes, BOOL inherit_handles,
                                      DWORD creation_flags, LPVOID environment, LPCWSTR current_directory,
                                      LPSTARTUPINFOW startup_info, LPPROCESS_INFORMATION process_information);
WINBASEAPI BOOL WINAPI GetExitCodeProcess(HANDLE process, LPDWORD exit_code);
WINBASEAPI BOOL WINAPI TerminateProcess(HANDLE process, UINT exit_code);
// Records the full 32-bit exit code for those waiting on this process, then exits (the host keeps 8 bits).
WINBASEAPI __attribute__((noreturn)) void WINAPI ExitProcess(UINT exit_code);
WINBASEAPI DWORD WINAPI GetCurrentProcessId(void);
// A pseudo-handle that means "the calling process" wherever a process handle is taken.
WINBASEAPI HANDLE WINAPI GetCurrentProcess(void);
// The caller itself and the processes of its machine root and user (those EnumProcesses lists); any other
// id fails with ERROR_INVALID_PARAMETER, as an id no process has.
WINBASEAPI HANDLE WINAPI OpenProcess(DWORD access, BOOL inherit, DWORD process_id);
WINBASEAPI DWORD WINAPI GetProcessId(HANDLE process);
// Programs have no message queues here, so every program is idle at once.
WINBASEAPI DWORD WINAPI WaitForInputIdle(HANDLE process, DWORD milliseconds);

// Anonymous pipes: ReadFile and WriteFile read and write their ends.
WINBASEAPI BOOL WINAPI CreatePipe(PHANDLE read_pipe, PHANDLE write_pipe, LPSECURITY_ATTRIBUTES attributes,
                                  DWORD size);
// Within the calling process only.
WINBASEAPI BOOL WINAPI DuplicateHandle(HANDLE source_process, HANDLE source, HANDLE target_process,
                                       LPHANDLE target, DWORD access, BOOL inherit, DWORD options);

WINBASEAPI LPWSTR WINAPI GetCommandLineW(void);
WINBASEAPI LPSTR WINAPI GetCommandLineA(void);
// Splits a command line by the Windows rules; the array and its texts are one block for LocalFree.
WINBASEAPI LPWSTR* WINAPI CommandLineToArgvW(LPCWSTR command_line, int* count);
