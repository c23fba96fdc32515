#pragma once
// The cached accounting field definition of a printer: the cache file (the store's "C532" path, else the
// user's temporary folder followed by the store name) and, beside it, the raw copy of the last download
// (the cache path and "1": UTF-16LE code units without byte-order mark or terminator).

#include <string>

#include "base/wintypes.h"

// The long form of the user's temporary folder followed by the store name; empty for a null printer or a
// printer without a store name.
void GetDefaultCachePath(std::u16string& path, HANDLE printer);

// The stored cache path, else the default one; empty when there is neither.
std::u16string CacheFilePath(HANDLE printer);

// 1 with the cache file's text (store/definition_text.h), one trailing CR LF dropped; 0 when the file cannot
// be read.
BOOL ReadDefinitionCache(HANDLE printer, std::u16string& text);

// 1 with the raw copy's text; 0 when no cache path is stored or the copy cannot be read.
BOOL ReadRawDefinitionCopy(HANDLE printer, std::u16string& text);

// 1 when the raw copy was written. Without a stored cache path nothing happens (0); a copy that cannot be
// created shows the error dialog for the Windows error and answers 0.
BOOL WriteRawDefinitionCopy(HANDLE printer, std::u16string text, int languageIndex);
