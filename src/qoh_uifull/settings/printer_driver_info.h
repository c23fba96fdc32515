#pragma once
// The printer's driver information at level 2 (with the data-file path).

#include "spooler/winspool.h"

// A zeroed LocalAlloc block holding the DRIVER_INFO_2W, which the caller frees with LocalFree; null for a
// null handle, when the size query does not report an insufficient buffer, or when a step fails.
DRIVER_INFO_2W* GetPrinterDriverInfo2(HANDLE printer);
