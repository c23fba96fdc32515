#pragma once
// User texts by number in the printer's language: from the language DLL, which the user-interface DLL finds
// for the accounting DLL, else from the accounting DLL's own English string table.

#include <string>

#include "base/wintypes.h"

// The language DLL of the index for the printer, loaded through jivfykmui.dll's LoadLanguageDll (the
// user-interface DLL is loaded for this call alone); null when jivfykmui.dll or its export is missing or no
// language DLL loads. The caller frees the handle with FreeLibrary.
HMODULE LoadLanguageDllHandle(int languageIndex, HANDLE printer);

// The text of the id: the language DLL's (the caller's `languageDll`, which stays loaded and the caller's, or
// else one loaded and freed for this call), else the own string table's; empty when neither holds it.
std::u16string LoadTextById(UINT textId, HMODULE languageDll, int languageIndex, HANDLE printer);
