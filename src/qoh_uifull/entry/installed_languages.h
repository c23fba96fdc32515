#pragma once
// The languages whose DLL is installed with the printer's driver.

#include <cstdint>

#include "base/wintypes.h"
#include "ui/afxstr.h"

// ORs into `mask` the bit of the first language whose code begins `code`; nothing for an unknown code.
void AddLanguageBit(const CString& code, std::uint32_t* mask);

// Narrows `languageMask` to the languages whose DLL ("jivfykl" + code) is among the driver's dependent
// files. When the mask becomes 0 or `languageIndex` is not a language index, the index becomes
// `defaultIndex`. Nothing changes when the driver cannot be read.
void GetInstalledLanguages(HANDLE printer, int* languageIndex, std::uint32_t* languageMask, int defaultIndex);
