#pragma once
// The job attributes of a DEVMODE, as the spooler asks for them.

#include "base/devmode.h"
#include "base/wintypes.h"

// The page order of the driver's private settings (0 or 1); 0 when the DEVMODE is too small to hold them,
// is not one of this driver's, or holds another value.
DWORD PageOrderOf(const DEVMODEW& devmode);

DLLEXPORT BOOL DrvQueryJobAttributes(HANDLE hPrinter, PDEVMODEW pDevMode, DWORD dwLevel, LPBYTE lpAttributeInfo);
