#pragma once
// Small services around the spooler and the system: a printer's information blocks, the two default
// DEVMODEs, print-to-file, the driver's and the end user's names, the system test, and the media lookup
// of the feeder list. Failures are silent: readers answer 0 (or keep their default text), writers ignore
// the spooler's error.

#include <cstdint>

#include "backchannel_records.h"
#include "base/devmode.h"
#include "spooler/winspool.h"
#include "ui/afxstr.h"

// The printer's PRINTER_INFO_<level> in a zeroed LocalAlloc block 10 bytes larger than the spooler asks
// for, which the caller frees with LocalFree. 1 with the block; 1 with a null block when the size query
// already succeeds; 0 for no printer, a size query that fails with anything but
// ERROR_INSUFFICIENT_BUFFER, or a failed allocation or read.
int GetPrinterInfo2(HANDLE printer, PRINTER_INFO_2W** info);
int GetPrinterInfo4(HANDLE printer, PRINTER_INFO_4W** info);
int GetPrinterInfo8(HANDLE printer, PRINTER_INFO_8W** info);  // the global default DEVMODE
int GetPrinterInfo9(HANDLE printer, PRINTER_INFO_9W** info);  // the user's default DEVMODE

// True for a DEVMODE of this driver as the default writers accept it: dmSize 220, dmDriverExtra 3780
// and the private part's "MDEP".
bool IsDriverDefaultDevMode(const DEVMODEW* devMode);

// Store the DEVMODE as the user's (level 9) or the printer's (level 8) default; nothing for a DEVMODE
// of another driver.
void SetUserDefaultDevMode(HANDLE printer, const DEVMODEW* devMode);
void SetGlobalDefaultDevMode(HANDLE printer, const DEVMODEW* devMode);

// 1 when the printer is raw-only or its port is exactly "FILE:" (case matters), else 0.
int IsPrintToFile(HANDLE printer);

// "Unknown", or the driver name of PRINTER_INFO_2 (empty when it has none).
void GetPrinterDriverNameText(CString& name, HANDLE printer);

// The user name stored for the printer, else the logged-on user's; unchanged without a printer.
void GetEndUserNameText(HANDLE printer, CString& name);

// 1 only on Windows XP (NT platform, version 5.1).
int IsWindowsXp();

// 0x1000000 when one of the feeders holds media whose name equals the given name exactly, else 0.
std::int32_t FindNamedEntry(const FeederEntry* entries, int count, CString name);
