#pragma once
// What the module keeps for the life of the process: its instance handle and the guard that lets one
// Connect of the device settings page run at a time.

#include "base/wintypes.h"

HINSTANCE ModuleInstance();

// Enters the Connect guard unless a Connect of this process is running already (on this or another thread).
bool TryEnterConnectGuard();
void LeaveConnectGuard();

DLLEXPORT BOOL WINAPI DtmpEntryFunc(HINSTANCE instance, DWORD reason, LPVOID reserved);
