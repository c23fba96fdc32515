#pragma once
// Patterns and numbers of the queue documents.

#include <cstdint>
#include <string>
#include <string_view>

// Setting[@ID="<id>"]: the program's own setting ids only, never a text of the document.
std::u16string SettingPattern(std::u16string_view settingId);

// The whole part of a decimal text (truncated towards zero), held to the 32-bit range; 0 without a number.
std::int32_t WholePartOf(std::u16string_view text);
