#pragma once
// The export that shows the document property sheet over a job's settings.

#include "base/devmode.h"
#include "base/sync.h"
#include "base/wintypes.h"

// Shows the sheet modally over `devMode` (edited in place) for the printer. The caller holds `lock`; it is
// left exactly once on every path: by the Basic page once it has started, else before this returns.
// Answers 1 when the settings were applied (OK, or Apply of the user's default settings), else 2.
DLLEXPORT int ShowRealPreferencies(HANDLE printer, DEVMODEW* devMode, LPCWSTR caption, CRITICAL_SECTION* lock,
                                   DWORD mode);
