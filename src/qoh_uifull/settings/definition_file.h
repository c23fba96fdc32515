#pragma once
// The printer's definition file: the driver's data file, tagged 8-bit text scrambled as a whole.

#include <string>

#include "base/wintypes.h"

// Larger files are refused: a real definition is some tens of kilobytes.
inline constexpr DWORD kMaxDefinitionFileSize = 8u * 1024u * 1024u;

// Reads and descrambles the definition file of the printer's driver into text (up to its first 0 byte,
// from the ANSI code page). Answers the number of bytes read; 0 with an empty text for a null handle,
// no driver information, a data-file path without ".def", a file that cannot be opened or read, an
// empty file, a file above kMaxDefinitionFileSize, or short memory.
DWORD ReadDefinitionFile(HANDLE printer, std::u16string& text);

// The driver's data-file path when it names a definition file (".def" in any case); empty for a null
// handle, no driver information or another data file.
std::u16string DefinitionFilePath(HANDLE printer);

// The same from a named file (the path test excepted): the steps after the driver information.
DWORD ReadDefinitionFileAt(LPCWSTR path, std::u16string& text);
