#pragma once
// The printer's driver information at level 2 (with the data-file path).

#include <string>

#include "spooler/winspool.h"

// A zeroed LocalAlloc block holding the DRIVER_INFO_2W, which the caller frees with LocalFree; null for a
// null handle, when the size query does not report an insufficient buffer, or when a step fails.
DRIVER_INFO_2W* GetPrinterDriverInfo2(HANDLE printer);

// The driver's data-file path as the driver information names it; empty when there is none.
std::u16string GetPrinterDataFilePath(HANDLE printer);
