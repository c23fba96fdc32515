/*
 * Converts between the percentage edits' text and the scale settings, which hold a whole percent
 * and one tenths digit. The printer description's scale factors become whole-percent limits, and
 * these limits give both the shown range and the edits' text limit. While the user types,
 * FilterScaleText mends the string. ParseScaleText reads a text into a ScaleValue,
 * FormatScaleValue writes one back, and ClampScale pulls a value that was read into the limits.
 */
#include "sheet/layout_scale_text.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::size_t kMaxTenthsDigits = 1;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::size_t CountOf(std::u16string_view text, char16_t c) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

// A scale factor as whole percent, truncated; the settings keep percentages in 16 bits, so a factor outside
// them (or no number at all) stands for the nearest end.
int WholePercent(double factor) {
  constexpr double kMaxPercent = std::numeric_limits<std::uint16_t>::max();
  const double percent = factor * 100;
  // The test !(percent > 0) also turns NaN into 0. Example: 0.1 gives 10, 4.0 gives 400, and
  // 1000.0 stops at 65535.
  if (!(percent > 0)) return 0;
  return static_cast<int>(std::min(percent, kMaxPercent));
}

std::u16string Decimal(int value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

ScaleLimits ScaleLimitsOf(const PrinterDescription& description) {
  return {WholePercent(description.ScalMin), WholePercent(description.ScalMax)};
}

// Example: a maximum of 400 has 3 digits, so the limit is 5, enough for "400.0".
int ScaleTextLimit(const ScaleLimits& limits) { return static_cast<int>(Decimal(limits.max).size()) + 2; }

std::u16string FilterScaleText(std::u16string_view text, int limit, const ScaleSeparators& separators) {
  const char16_t decimal = separators.decimal;
  const char16_t grouping = separators.grouping;
  std::u16string result(text.substr(0, static_cast<std::size_t>(std::max(limit, 0))));
  std::erase_if(result, [&](char16_t c) { return !IsDigit(c) && c != u'.' && c != u','; });

  const bool hasDecimal = result.find(decimal) != std::u16string::npos;
  const std::size_t firstGrouping = result.find(grouping);
  // With '.' as decimal and ',' as grouping, "1,2.5" loses its first comma and becomes "12.5".
  // "12,5" has no point, so every comma becomes one, also giving "12.5".
  if (hasDecimal && firstGrouping != std::u16string::npos) {
    result.erase(firstGrouping, 1);
  } else if (!hasDecimal && firstGrouping != std::u16string::npos) {
    std::replace(result.begin(), result.end(), grouping, decimal);
  }
  // Only one surplus separator is removed: a leading one, else the last. "1.2.3" becomes "1.23",
  // and the step below cuts it to "1.2".
  if (CountOf(result, decimal) > 1) {
    if (result.front() == decimal) {
      result.erase(0, 1);
    } else {
      result.erase(result.rfind(decimal), 1);
    }
  }
  if (!result.empty() && result.front() == decimal) return kScaleReset;

  const std::size_t separator = result.find(decimal);
  if (separator != std::u16string::npos) result.resize(std::min(result.size(), separator + 1 + kMaxTenthsDigits));
  // Leading zeros go: "0050" becomes "50", and "000" ends up empty and so becomes kScaleReset.
  const std::size_t firstNonZero = result.find_first_not_of(u'0');
  result.erase(0, firstNonZero == std::u16string::npos ? result.size() : firstNonZero);
  if (result.empty()) return kScaleReset;
  return result;
}

ScaleValue ParseScaleText(std::u16string_view text, const ScaleSeparators& separators) {
  if (text.empty()) return {100, 0};
  std::u16string rest(text);
  while (!rest.empty() && rest.back() == separators.decimal) rest.pop_back();
  while (!rest.empty() && rest.back() == separators.grouping) rest.pop_back();

  ScaleValue value{0, 0};
  const std::size_t separator = rest.find(separators.decimal);
  // Tenths are taken only when the separator is neither first nor last. "123.45" reads 123 and 4,
  // and a non-digit after the separator gives 0.
  if (separator != std::u16string::npos && separator > 0 && separator + 1 < rest.size()) {
    const char16_t tenths = rest[separator + 1];
    value.tenths = static_cast<std::int16_t>(IsDigit(tenths) ? tenths - u'0' : 0);
    rest.resize(separator);
  }
  constexpr std::uint32_t kMaxWhole = std::numeric_limits<std::uint16_t>::max();
  std::uint32_t whole = 0;
  // Digits are read up to the first non-digit, capped at each step so the sum cannot wrap: "70000"
  // reads 65535.
  for (std::size_t i = 0; i < rest.size() && IsDigit(rest[i]); ++i) {
    whole = std::min<std::uint32_t>(whole * 10 + static_cast<std::uint32_t>(rest[i] - u'0'), kMaxWhole);
  }
  value.whole = static_cast<std::uint16_t>(whole);
  return value;
}

std::u16string FormatScaleValue(const ScaleValue& value, char16_t decimal) {
  // A whole percent of 0 hides the tenths: {0, 5} shows as "0.0".
  if (value.whole == 0) return std::u16string(u"0") + decimal + u"0";
  return Decimal(value.whole) + decimal + Decimal(value.tenths);
}

std::u16string FormatScaleRange(const ScaleLimits& limits, char16_t decimal) {
  return u"[ " + Decimal(limits.min) + decimal + u"0  ...  " + Decimal(limits.max) + decimal + u"0 ]";
}

// Example with the range 10 to 400: {9, 9} becomes {10, 0}, {400, 3} becomes {400, 0}, and {399,
// 9} stays and returns false.
bool ClampScale(ScaleValue& value, const ScaleLimits& limits) {
  if (value.whole < limits.min) {
    value = {static_cast<std::uint16_t>(limits.min), 0};
    return true;
  }
  if (value.whole > limits.max || (value.whole == limits.max && value.tenths != 0)) {
    value = {static_cast<std::uint16_t>(limits.max), 0};
    return true;
  }
  return false;
}
