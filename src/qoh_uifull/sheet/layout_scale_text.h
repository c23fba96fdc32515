#pragma once
// The texts of the Layout page's percentage edits: the filter that runs while the user types, the reading of
// an edit into whole percent and a tenths digit, the shown value and range, and the correction of a value
// outside the printer's scale range. Separators are those of the settings' language.

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/printer_description.h"

struct ScaleSeparators {
  char16_t decimal;
  char16_t grouping;
};

// A percentage: whole percent and the tenths digit (0..9).
struct ScaleValue {
  std::uint16_t whole;
  std::int16_t tenths;
};

// Whole percent: the description's scale factors times 100, truncated.
struct ScaleLimits {
  int min;
  int max;
};

ScaleLimits ScaleLimitsOf(const PrinterDescription& description);

// The edits' text limit: the digits of the maximum, then room for the separator and the tenths digit.
int ScaleTextLimit(const ScaleLimits& limits);

// What an empty or unreadable percentage edit shows.
inline constexpr char16_t kScaleReset[] = u"100.0";

// The typed text tidied: cut to the limit, digits and separators only, one decimal separator with at most one
// digit after it, no leading zeros. A text that starts with its separator, or is left empty, becomes
// kScaleReset. The result equals the input when nothing needed mending.
std::u16string FilterScaleText(std::u16string_view text, int limit, const ScaleSeparators& separators);

// An empty text reads 100 percent. Whole percent beyond 16 bits read as the 16-bit maximum.
ScaleValue ParseScaleText(std::u16string_view text, const ScaleSeparators& separators);

// "0", the separator and "0" for 0 percent; else the whole percent, the separator and the tenths digit.
std::u16string FormatScaleValue(const ScaleValue& value, char16_t decimal);

// "[ 10.0  ...  400.0 ]" for the range 10 to 400 with a point as separator.
std::u16string FormatScaleRange(const ScaleLimits& limits, char16_t decimal);

// Brings the value into the range: below the minimum it becomes the minimum, above the maximum (or at the
// maximum with tenths) the maximum, each with tenths 0. True when the value was corrected.
bool ClampScale(ScaleValue& value, const ScaleLimits& limits);
