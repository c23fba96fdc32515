/*
 * Converts lengths between tenths of a millimetre and hundredths of an inch in double arithmetic,
 * then rounds or truncates and saturates into the integer result type. It also clamps values into
 * a pair of bounds picked by a unit flag. The unsigned and signed clamps keep the same rule: they
 * answer 1 only for a value left untouched, so a caller can tell whether its value was changed.
 */
#include "entry/measures.h"

#include <cmath>
#include <limits>

namespace {

// Converts a finite double to T, saturating at T's limits (a plain conversion of an out-of-range value
// is undefined).
template <typename T>
T Saturate(double value) {
  // Comparing in double before the cast keeps out-of-range values from ever being converted. For
  // std::uint32_t the lower limit is 0, so a negative result becomes 0.
  if (value <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (value >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(value);
}

// Truncates toward zero, then adds 1 when the dropped fraction is above 0.5.
double Rounded(double value) {
  const double truncated = std::trunc(value);
  // 2.5 gives 2 and 2.6 gives 3. For -2.6 the difference is -0.6, so the result stays -2.
  return value - truncated > 0.5 ? truncated + 1 : truncated;
}

}  // namespace

std::int32_t HundredthsInchToTenthsMmSigned(std::int32_t value) {
  // For example, 1000 hundredths of an inch give 1000 × 254 / 100 = 2540 tenths of a millimetre.
  return Saturate<std::int32_t>(Rounded(static_cast<double>(value) * 254 / 100));
}

std::uint32_t HundredthsInchToTenthsMm(std::uint32_t value) {
  return Saturate<std::uint32_t>(Rounded(static_cast<double>(value) * 254 / 100));
}

std::uint32_t MmToHundredthsInch(std::uint32_t value) {
  return Saturate<std::uint32_t>(std::trunc(static_cast<double>(value) * 1000 / 254));
}

std::uint32_t TenthsMmToHundredthsInchRounded(std::uint32_t value) {
  // Adding 0.5 before truncating rounds half up. For 4 tenths, 4 × 100 / 254 ≈ 1.57, plus 0.5
  // gives 2, where TenthsMmToHundredthsInch gives 1.
  return Saturate<std::uint32_t>(std::trunc(static_cast<double>(value) * 100 / 254 + 0.5));
}

std::uint32_t TenthsMmToHundredthsInch(std::uint32_t value) {
  return Saturate<std::uint32_t>(std::trunc(static_cast<double>(value) * 100 / 254));
}

std::int32_t TenthsMmToHundredthsInchOpt(std::int32_t value, int round) {
  const double exact = static_cast<double>(value) * 100 / 254;
  return Saturate<std::int32_t>(round ? Rounded(exact) : std::trunc(exact));
}

// A null pointer gives 0 and writes nothing.
int ClampToRange(std::uint32_t* value, std::uint32_t min, std::uint32_t max) {
  if (!value) return 0;
  if (*value < min) {
    *value = min;
    return 0;
  }
  if (*value > max) {
    *value = max;
    return 0;
  }
  return 1;
}

int ClampToUnitRange(std::uint32_t* value, int useSecond, int firstMin, int firstMax, int secondMin, int secondMax) {
  const int min = useSecond ? secondMin : firstMin;
  const int max = useSecond ? secondMax : firstMax;
  return ClampToRange(value, static_cast<std::uint32_t>(min), static_cast<std::uint32_t>(max));
}

int ClampToUnitRangeSigned(std::int32_t* value, int useSecond, int firstMin, int firstMax, int secondMin,
                           int secondMax) {
  if (!value) return 0;
  const int min = useSecond ? secondMin : firstMin;
  const int max = useSecond ? secondMax : firstMax;
  if (*value < min) {
    *value = min;
    return 0;
  }
  if (*value > max) {
    *value = max;
    return 0;
  }
  return 1;
}
