#pragma once
// Calls into the accounting DLL "jivfykxml.dll" beside this DLL: each call loads the module, calls one
// export by name and unloads it. A missing module or export only skips the call.

#include <cstdint>
#include <string>

#include "base/wintypes.h"

// The accounting DLL's exports, by their signatures.
using PFN_GetAcctgValuesFromRegistry = int(WINAPI*)(HANDLE printer, LPWSTR buffer, int capacity);
using PFN_CleanClearValuesFromRegistry = int(WINAPI*)(HANDLE printer);
using PFN_IsAccountingEnabled = int (*)(HANDLE printer, const WCHAR* host, std::int32_t* enabled);

// The stored accounting values of the user as tagged text; empty when there are none or the module or
// its export is missing.
std::u16string ReadAccountingValues(HANDLE printer);

// Lets the accounting DLL drop values that were meant for one job only.
void CleanClearAccountingValues(HANDLE printer);
