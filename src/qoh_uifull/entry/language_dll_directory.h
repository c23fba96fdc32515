#pragma once
// The folder that holds the language DLLs: the printer's driver folder, else the spooler's driver folder
// of the driver version that the user-interface DLL was installed for.

#include <string>

#include "base/wintypes.h"

inline constexpr int kLanguageDllDirectoryCapacity = 300;  // characters, terminator included

// The folder, ending in a backslash: the driver folder of the printer when it can be read (five
// attempts), else GetSpoolDriverDirectory.
std::u16string GetLanguageDllDirectory(HANDLE printer);

// The folder of the printer's driver file, lower-cased, ending in a backslash; empty when it cannot be read.
std::u16string GetDriverFileDirectory(HANDLE printer);

// The system folder + "\spool\drivers\w32x86\" + the driver version ("2" when the folder holding
// `uiModulePath`'s "jivfykmui.dll" is named "2", else "3") + "\".
std::u16string GetSpoolDriverDirectory(std::u16string_view uiModulePath);
