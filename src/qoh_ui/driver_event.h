#pragma once
// Driver events go to the user-interface DLL of the driver whose event it is: the spooler may raise them
// for a driver version other than the one this module belongs to, so the DLL is found by the driver's path.

#include <optional>
#include <string>

#include "base/wintypes.h"

// The longest path of the user-interface DLL that the event is forwarded to, terminator included.
inline constexpr std::size_t kDriverEventPathChars = 300;

// The user-interface DLL of the driver that the event record names (levels 2 and 3), else of the local
// driver folder of the record's version; nothing when the folder cannot be had or the path would not fit.
std::optional<std::u16string> DriverEventModulePath(DWORD level, const BYTE* driverInfo);

DLLEXPORT BOOL DrvDriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam);
