#pragma once
// One text of a file's version resource, as the plot-driver check compares them.

#include <string>

#include "base/wintypes.h"

inline constexpr char16_t kVersionUnavailable[] = u"Unavailable";

// The value of `key` (for example "FileVersion") in the file's version resource: the translations of
// "\VarFileInfo\Translation" are tried in order until one lacks the value, and the last one that had it
// wins. kVersionUnavailable when the file cannot be read, has no version resource or translation table,
// or no translation has the value.
std::u16string GetVersionString(const WCHAR* path, const WCHAR* key);
