#pragma once
// The accounting help file of a language: "<Windows>\system32\spool\drivers\x64\3\jivfyk_<code>.chm".

#include <string>

// An index outside the language table names English, as everywhere in the package. Without a Windows folder the
// path is the bare file name.
std::u16string GetHelpFilePath(int languageIndex);
