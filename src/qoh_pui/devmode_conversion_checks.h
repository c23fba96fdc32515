#pragma once
// The checks both printer-interface DLLs make before they hand a DEVMODE conversion to the user-interface
// DLL: the caller's buffer must hold the driver's whole DEVMODE, and the records the mode needs must be
// given.

#include "base/devmode.h"
#include "base/wintypes.h"

inline constexpr LONG kDriverDevModeBytes = 4000;  // 220 public + 3780 private

// True when the conversion may go on; else false with the last error set (and *size raised to 4000 when it
// was too small).
bool ConversionArgumentsValid(const DEVMODEW* in, const DEVMODEW* out, LONG* size, DWORD mode);
