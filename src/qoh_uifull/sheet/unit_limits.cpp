/*
 * Pairs the printer description's millimetre limits with their tenth-of-inch form, so each limit
 * is converted once when the range is built. RangeText and the two clamps then read only the pair
 * the settings' unit picks through UnitValue::In, or pass both pairs on to the shared helpers.
 */
#include "sheet/unit_limits.h"

#include <cmath>

#include "entry/measure_texts.h"
#include "entry/measures.h"

namespace {

// Truncates toward zero, then adds 1 when the dropped fraction is above 0.5 (exactly 0.5 rounds down).
std::int32_t Rounded(double value) {
  // Negative values keep the truncated value, because their dropped fraction is never above 0.5:
  // -2.6 gives -2, while 2.6 gives 3 and 2.5 gives 2.
  const double truncated = std::trunc(value);
  return static_cast<std::int32_t>(value - truncated > 0.5 ? truncated + 1 : truncated);
}

}  // namespace

std::int32_t TenthInchForm(std::int32_t mm) { return TenthsMmToHundredthsInchOpt(mm, 1); }

UnitValue FromMillimetres(std::int32_t mm) { return {mm, TenthInchForm(mm)}; }

UnitRange RangeFromMillimetres(std::int32_t min, std::int32_t max) {
  return {FromMillimetres(min), FromMillimetres(max)};
}

std::int32_t PointsInUnit(std::int32_t points, std::int32_t unitsMm) {
  // In millimetre mode 72 points gives 72 × 25.4 / 72 = 25.4, rounded to 25; in inch mode it gives
  // 72 × 10 / 72 = 10.
  return Rounded(static_cast<double>(points) * (unitsMm ? 25.4 : 10.0) / 72);
}

CString RangeText(const UnitRange& range, std::int32_t unitsMm) {
  CString text;
  FormatRangeText(text, static_cast<std::uint32_t>(range.min.In(unitsMm)),
                  static_cast<std::uint32_t>(range.max.In(unitsMm)));
  return text;
}

bool ClampSigned(std::int32_t& value, const UnitRange& range, std::int32_t unitsMm) {
  // The tenth-of-inch pair goes first and the millimetre pair second, in the order the shared
  // clamp expects.
  return ClampToUnitRangeSigned(&value, unitsMm, range.min.inch, range.max.inch, range.min.mm, range.max.mm) != 0;
}

bool ClampUnsigned(std::uint32_t& value, const UnitRange& range, std::int32_t unitsMm) {
  return ClampToUnitRange(&value, unitsMm, range.min.inch, range.max.inch, range.min.mm, range.max.mm) != 0;
}
