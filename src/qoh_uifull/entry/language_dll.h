#pragma once
// Loading the language DLL of a language index ("jivfykl" + code + ".dll" in the language DLL folder),
// with the English DLL as fallback and an error report for each DLL that cannot be loaded.

#include <string>

#include "base/wintypes.h"
#include "ui/afxstr.h"

// The path of the language DLL of the index (an index outside 0..20 is taken as 0) in the printer's
// language DLL folder.
std::u16string LanguageDllPathOf(int languageIndex, HANDLE printer);

// The language DLL of the index (an index outside 0..20 is taken as 0), else the English one; null when
// neither loads. The caller frees the handle with FreeLibrary. `parent` owns the error reports.
DLLEXPORT HMODULE LoadLanguageDll(int languageIndex, HANDLE printer, HWND parent);

// Reports a module that cannot be loaded (the Windows error of the failure is the last error at entry)
// through the error dialog, with `text` (the failing path) as its text. While one report is shown on a
// thread, further reports on that thread, which the dialog's own text lookups could cause, are only traced.
void ReportModuleError(HWND parent, HANDLE printer, int languageIndex, const CString& text);
