#pragma once
// The process status calls: which processes run on this machine and the program each was started from.
// The machine's processes are those CreateProcessW started on this machine root (by any process of the
// root) that run as this user, and the caller itself; a process of another machine root is never one of
// them. Open one with OpenProcess to ask for its program.

#include "base/winerror.h"
#include "base/wintypes.h"

// The ids of the machine's processes, in ascending order, never id 0. *bytes_returned tells how much of the
// array was filled; when it equals `size` the array may have been too small.
WINBASEAPI BOOL WINAPI EnumProcesses(DWORD* process_ids, DWORD size, LPDWORD bytes_returned);
// A process's modules, of which only the program is listed (Windows lists it first). *bytes_needed is the
// size the whole list takes.
WINBASEAPI BOOL WINAPI EnumProcessModules(HANDLE process, HMODULE* modules, DWORD size, LPDWORD bytes_needed);
// The file name of a module: the program for a null module or the one EnumProcessModules gave, any loaded
// module for the calling process. A program started on the machine root is named as the root knows its
// file (e.g. "explorer.exe" for a link of that name to a program elsewhere). The name is truncated to fit
// `size` with its terminator; the answer is the length copied, 0 on failure (ERROR_PARTIAL_COPY once the
// process has ended).
WINBASEAPI DWORD WINAPI GetModuleBaseNameW(HANDLE process, HMODULE module, LPWSTR base_name, DWORD size);
// The same module's full Windows path.
WINBASEAPI DWORD WINAPI GetModuleFileNameExW(HANDLE process, HMODULE module, LPWSTR file_name, DWORD size);
