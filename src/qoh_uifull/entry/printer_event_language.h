#pragma once
// The language a new printer starts in: the installer's language tag, else the user's interface language.

#include <cstdint>
#include <string_view>

#include "base/wintypes.h"

struct PrinterLanguage {
  std::int32_t index;
  std::uint32_t bit;
};

// The code of the interface language ("us" for any language without a code of its own).
std::u16string_view LanguageCodeForUiLanguage(LANGID language);
// The language index of the interface language, and its bit.
PrinterLanguage LanguageForUiLanguage(LANGID language);
// The language of a tag value: a hexadecimal number (at most 19 characters, "0x" allowed) that is the
// language bit. A value that is no language bit is taken as the index when it lies in 0..20, else 0.
PrinterLanguage LanguageForTagValue(std::u16string_view value);
