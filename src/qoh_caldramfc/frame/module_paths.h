#pragma once
// The paths of the modules the accounting DLL binds at run time: the user-interface DLL (for the language DLL)
// and the outside URL provider. Both lie in the printer's driver folder, beside the driver file
// ("...\jivfyk.dll" gives "...\jivfykmui.dll" and "...\jivfyksoap.dll"); where the driver folder cannot be
// had, in the system's version-3 driver folder of 64-bit Windows.

#include <string>

#include "base/wintypes.h"

// The user-interface DLL's path: the lower-cased driver path without the first ".dll" of its file name, with
// "mui.dll" appended; without a printer, or when its driver cannot be read, the fallback folder's
// "jivfykmui.dll". 0 with an empty path only when the system folder cannot be had.
BOOL GetMuiDllPath(HANDLE printer, std::u16string& path);

// The URL provider's path: the lower-cased driver path (at most 296 characters of it) cut at the first ".dll"
// of its file name, with "soap.dll" appended. Without a printer, or when the spooler cannot tell the size of
// the driver's information, the fallback folder's "jivfyksoap.dll". 0 with an empty path when the driver
// information cannot be read after its size was told, when its file name holds no ".dll", or when the system
// folder cannot be had.
BOOL DefineDllPathFull(HANDLE printer, std::u16string& path);
