#pragma once
// The spooler's paper-name question for a printer of this driver.

#include "base/devmode.h"
#include "base/wintypes.h"

// DC_PAPERNAMES (16) and DC_MEDIAREADY (29): the number of paper names of the printer's paper-series
// filter (from the DEVMODE when it is one of this driver's, else the printer's), with an output each
// name in 64 characters. Any other capability gives -1.
DLLEXPORT int DrvSplDeviceCapsEx(HANDLE printer, LPCWSTR deviceName, WORD capability, WCHAR* output,
                                 LONG outputSize, const DEVMODEW* devMode);
