#pragma once
// Numbers as the tagged texts carry them: decimal text, converted by the C rules in the "C" locale
// whatever the process locale is.

#include <cstdint>
#include <string>
#include <string_view>

// "%d".
std::u16string IntToDecimalText(std::int32_t value);
// "%lu" of any unsigned width.
std::u16string UnsignedDecimalText(std::uint64_t value);
// "%f" (six decimals, "." as the point) without the run of zeros at its end: 1.5 -> "1.5", 2 -> "2.".
// Never truncated, however many digits the value needs.
std::u16string DoubleToTrimmedText(double value);
// Leading white space is skipped and the number ends at the first character that cannot continue it;
// no number gives 0 and a value out of range the nearest 32-bit limit. The whole text counts, however long.
std::int32_t TextToInt(std::u16string_view text, int radix);
// The same rules with the nearest 64-bit limit, so that a caller can tell a value beyond 32 bits.
std::int64_t TextToInt64(std::u16string_view text, int radix);
// The same rules for a floating-point number.
double TextToDouble(std::u16string_view text);
