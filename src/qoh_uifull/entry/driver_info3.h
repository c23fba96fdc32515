#pragma once
// The printer's driver information at level 3 (help file and dependent files).

#include "spooler/winspool.h"

// A zeroed LocalAlloc block holding the DRIVER_INFO_3W, which the caller frees with LocalFree; null for a
// null handle or when the size query or the read fails.
DRIVER_INFO_3W* GetPrinterDriverInfo3(HANDLE printer);
