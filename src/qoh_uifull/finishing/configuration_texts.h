#pragma once
// The texts of the printer configuration: looked up by id in the printer's language, each lookup with a
// language DLL of its own, and the feed texts ("2 roll(s) - 1 tray(s)") built from translated formats.

#include <string>

#include "base/wintypes.h"

// The text of the id; empty when neither the language DLL nor the module's own table has it.
std::u16string ConfigurationText(UINT stringId, int languageIndex, HANDLE printer);
// The same through a language DLL that the caller keeps in `cache` (null at first) and frees when done.
std::u16string CachedConfigurationText(UINT stringId, int languageIndex, HANDLE printer, HMODULE* cache);
// The same, with `fallback` in place of an empty text.
std::u16string ConfigurationText(UINT stringId, const char16_t* fallback, int languageIndex, HANDLE printer);

// The text of a feed configuration: the rolls part alone without trays, else the rolls and the trays parts
// joined by " - ".
std::u16string FeedConfigurationText(int rolls, int trays, int languageIndex, HANDLE printer);

// A number in decimal.
std::u16string DecimalText(int number);
