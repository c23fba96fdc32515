#pragma once
// The process environment as a Windows program sees it: the host environment, names compared without
// case, with the standard Windows variables (TEMP, TMP, SystemRoot, windir, ...) pointing into the
// machine root where the host has none or holds a host path for them. Changes reach child processes.

#include "base/winerror.h"
#include "base/wintypes.h"

using LPWCH = WCHAR*;

WINBASEAPI DWORD WINAPI GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size);
WINBASEAPI DWORD WINAPI GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);
WINBASEAPI BOOL WINAPI SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value);
WINBASEAPI DWORD WINAPI ExpandEnvironmentStringsW(LPCWSTR source, LPWSTR destination, DWORD size);
WINBASEAPI LPWCH WINAPI GetEnvironmentStringsW(void);
WINBASEAPI BOOL WINAPI FreeEnvironmentStringsW(LPWCH block);
