#pragma once
// The spooler's information record of a printer, for the printer interface DLL (which reads the printer's
// name from it).

#include "base/wintypes.h"

// GetPrinterW at the level into a block of LocalAlloc; the caller frees it with LocalFree. Null when the
// spooler does not answer with a size to allocate, or the allocation or the second call fails.
DLLEXPORT LPBYTE GetPrinterInfo(HANDLE printer, DWORD level);
