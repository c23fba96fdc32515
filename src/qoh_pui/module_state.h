#pragma once
// What the printer interface DLL keeps for the life of the process: its own instance and the lock that
// serialises the opening of document property sheets.

#include "base/sync.h"
#include "base/wintypes.h"

HINSTANCE OwnInstance();

// The sheet-opening lock, created on first use when the process attach did not create it.
CRITICAL_SECTION* SheetOpeningLock();
