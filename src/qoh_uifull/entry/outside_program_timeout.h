#pragma once
// The one time limit of every wait on an outside program of the driver (and of waits on whoever runs one):
// HKEY_LOCAL_MACHINE "SOFTWARE\Nimbel\Jiv Fyk", DWORD "OutsideProgramTimeout" in milliseconds; absent or 0
// means five minutes, as such a program may wait for its user. The printer-interface DLL compiles this too.

#include "base/wintypes.h"

inline constexpr DWORD kDefaultOutsideProgramTimeoutMs = 5 * 60 * 1000;
DWORD OutsideProgramTimeoutMs();
