#pragma once
// The spooler's driver events, forwarded by the printer-interface DLL: when the driver is installed, the
// plot-driver copier jivgdicp.exe beside this DLL runs once.

#include "base/wintypes.h"

inline constexpr char16_t kPlotDriverCopier[] = u"jivgdicp.exe";

// Event 1 (DRIVER_EVENT_INITIALIZE) runs the copier from its own folder without arguments and waits for
// its end (bounded by the outside-program limit); a copier that does not start is ignored. Always TRUE.
DLLEXPORT BOOL DrvDriverEvent(DWORD event, DWORD level, LPBYTE driverInfo, LPARAM lParam);
