#pragma once
// The HTML Help file of a language: the driver's help file with the language's code after its stem.

#include <string>
#include <string_view>

#include "base/wintypes.h"
#include "ui/afxstr.h"

inline constexpr int kHelpPathCapacity = 300;  // characters, terminator included

// The help file of a language beside the driver's help file: its folder, its file name up to the first
// "_" (without one, up to its extension), "_", the language's code and ".chm".
std::u16string HelpFileForLanguage(std::u16string_view driverHelpFile, int languageIndex);

// HelpFileForLanguage of the help file the printer's driver names; `helpFile` stays unchanged when the
// driver or its help file cannot be read.
void GetHelpFileName(HANDLE printer, CString& helpFile, int languageIndex);

// The same into a 300-character buffer (cut to 299 characters); empty when it cannot be built.
void GetPrinterHelpPath(HANDLE printer, WCHAR helpFile[kHelpPathCapacity], int languageIndex);

// The help file in the language of the user's settings for the printer.
DLLEXPORT void GetHelpPath(HANDLE printer, WCHAR helpFile[kHelpPathCapacity]);
