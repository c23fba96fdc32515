#pragma once
// The stamp text of the Stamping page: its fields (placeholders the printer fills in at print time), the
// length the printer allows, and how an edited text is brought back within it. All removal happens at the
// end of the text, wherever the user typed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct StampField {
  std::int32_t nameTextId;
  std::u16string_view placeholder;
};

inline constexpr std::array<StampField, 5> kStampFields = {{
    {6312, u"%Date%"},
    {6313, u"%Time%"},
    {6314, u"%DocPath%"},
    {6315, u"%DocFile%"},
    {6316, u"%User%"},
}};

// The printer takes at most this many characters, a field counting as one.
inline constexpr std::size_t kLongestStampText = 255;

// Characters of the text, each distinct field counting as one character at its first occurrence (a
// repeated field counts in full).
std::size_t EffectiveStampLength(std::u16string_view text);

// Removes a field at the very end that has lost its closing "%" ("...%DocFile"); true when it did.
bool RemoveBrokenTrailingField(std::u16string& text);

// Shortens the text from its end until its effective length fits: a whole field at the end goes in one
// step, else one character at a time. True when anything was removed.
bool ShortenStampText(std::u16string& text);

// The text with the field's placeholder and one space inserted at `at` (clamped to the text).
std::u16string WithFieldInserted(std::u16string_view text, std::size_t at, const StampField& field);
