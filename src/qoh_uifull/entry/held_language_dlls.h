#pragma once
// The language DLLs in use by the module's own text lookups: each is loaded at its first lookup and kept
// until the user-interface DLL is unloaded, so that a lookup costs no load of its DLL.

#include "base/wintypes.h"

// The loaded language DLL of the index in the printer's language DLL folder (an index outside the table
// is taken as English); null when that DLL itself cannot be loaded, so that the caller's own load reports
// it and falls back as before. The handle stays the holder's: the caller never frees it.
HMODULE HeldLanguageDll(int languageIndex, HANDLE printer);

// Frees every held language DLL; the module's exit runs it.
void ReleaseHeldLanguageDlls();
