#pragma once
// The printer's driver information (level 2) as the spooler hands it out.

#include <memory>

#include "base/memory.h"
#include "spooler/winspool.h"

// The driver information of the printer in a zero-filled block from LocalAlloc, which the caller frees with
// LocalFree; null for a null printer or when the spooler cannot answer.
DRIVER_INFO_2W* GetPrinterDriverInfo(HANDLE printer);

struct LocalBlockFree {
  void operator()(void* block) const { LocalFree(block); }
};
using DriverInfoBlock = std::unique_ptr<DRIVER_INFO_2W, LocalBlockFree>;

// How a read of the driver information went: read; the spooler would not even tell the size (another
// error than ERROR_INSUFFICIENT_BUFFER); or the size was told but the block could not be had or filled.
enum class DriverInfoRead { Read, SizeUnknown, Failed };

// Reads the printer's driver information into `info` (null unless Read).
DriverInfoRead ReadPrinterDriverInfo(HANDLE printer, DriverInfoBlock& info);
