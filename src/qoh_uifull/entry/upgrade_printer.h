#pragma once
// The spooler's upgrade of an existing printer: its paper-series filter brought to the current seven
// series and its settings store rebuilt.

#include "base/wintypes.h"
#include "spooler/winddiui.h"

// Level 1 with the printer's name; always TRUE.
DLLEXPORT BOOL DrvUpgradePrinter(DWORD level, DRIVER_UPGRADE_INFO_1W* info);
