#pragma once
// Texts by string id in a language: from the language DLL, through a module handle that the caller keeps
// as its cache, with the user-interface DLL's own English table as fallback.

#include "base/wintypes.h"
#include "ui/afxstr.h"

inline constexpr int kLanguageTextCapacity = 500;  // characters asked of a language DLL, terminator included

// `cache` starts null; the first lookup loads the language DLL into it and the caller frees it with
// FreeLibrary once it needs no more texts. The text is empty when neither table holds the id.
void LoadTranslatedString(CString& text, UINT stringId, int languageIndex, HANDLE printer, HMODULE* cache);

// The same through the module's held language DLL (see held_language_dlls.h); when the language's DLL cannot
// be loaded, through a load of the fallback for this lookup alone, reported as by LoadLanguageDll.
void LoadTranslatedStringOnce(CString& text, UINT stringId, int languageIndex, HANDLE printer);

// The text of the id in the user-interface DLL's own (English) table; empty when it has none.
CString LoadOwnString(UINT stringId);
