#include "settings/number_text.h"

#include <locale.h>
#include <stdlib.h>

#include <array>
#include <charconv>
#include <limits>

namespace {

// The longest "%f" text of a double: sign, every integer digit of the largest value, point, six decimals.
constexpr std::size_t kMaxFixedChars = 1 + (std::numeric_limits<double>::max_exponent10 + 1) + 1 + 6;

locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return locale;
}

// The text in 8 bits for the C conversions. A character outside ASCII cannot be part of a number, so
// it becomes one that stops the conversion (and is not white space).
std::string NarrowForConversion(std::u16string_view text) {
  std::string narrow(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) narrow[i] = text[i] < 0x80 ? static_cast<char>(text[i]) : '\x7f';
  return narrow;
}

std::u16string Widened(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

}  // namespace

std::u16string IntToDecimalText(std::int32_t value) {
  std::array<char, 12> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return Widened(std::string_view(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())));
}

std::u16string UnsignedDecimalText(std::uint64_t value) {
  std::array<char, 21> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return Widened(std::string_view(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())));
}

std::u16string DoubleToTrimmedText(double value) {
  std::array<char, kMaxFixedChars> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 6);
  std::string_view fixed(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  // Fixed notation always has a point here, so the trimmed run never reaches the integer digits.
  const std::size_t lastNonZero = fixed.find_last_not_of('0');
  if (lastNonZero != std::string_view::npos) fixed = fixed.substr(0, lastNonZero + 1);
  return Widened(fixed);
}

std::int64_t TextToInt64(std::u16string_view text, int radix) {
  const std::string narrow = NarrowForConversion(text);
  return strtoll_l(narrow.c_str(), nullptr, radix, CLocale());
}

std::int32_t TextToInt(std::u16string_view text, int radix) {
  const std::int64_t value = TextToInt64(text, radix);
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

double TextToDouble(std::u16string_view text) {
  const std::string narrow = NarrowForConversion(text);
  return strtod_l(narrow.c_str(), nullptr, CLocale());
}
