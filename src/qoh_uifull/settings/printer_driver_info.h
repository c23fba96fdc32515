#pragma once
// The printer's driver information at level 2 (with the data-file path).

#include <string>

#include "spooler/winspool.h"

// A zeroed LocalAlloc block holding the DRIVER_INFO_2W, which the caller frees with LocalFree (read into a
// buffer of the usual size, and again with the size the spooler asks for when that is short); null for a
// null handle, or when the spooler fails otherwise or memory runs out.
DRIVER_INFO_2W* GetPrinterDriverInfo2(HANDLE printer);

// The driver's data-file path as the driver information names it; empty when there is none.
std::u16string GetPrinterDataFilePath(HANDLE printer);
