#pragma once
// The spooler's printer events, forwarded by the printer-interface DLL: initialisation sets up a new
// printer's settings store and regional values, deletion removes what the printer left for the user.

#include "base/wintypes.h"

// Events 1 (connection added: traced only), 2 and 4 (deletion) and 3 (initialisation); others do nothing.
// TRUE, except FALSE when the printer's PRINTER_INFO_2 cannot be read during the initialisation. The
// flags are not used; the fourth value is 0 from every caller.
DLLEXPORT BOOL DrvPrtEvent(LPCWSTR printerName, int event, DWORD flags, LPARAM lParam);

// The steps behind the events, each opening the printer by name.
BOOL InitializePrinterSettings(LPCWSTR printerName);
void RemovePrinterUserData(LPCWSTR printerName);
