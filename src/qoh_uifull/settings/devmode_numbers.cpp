#include "settings/devmode_numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

SHORT ClampToShort(std::int64_t value) {
  return static_cast<SHORT>(std::clamp<std::int64_t>(value, std::numeric_limits<SHORT>::min(),
                                                     std::numeric_limits<SHORT>::max()));
}

std::uint16_t ClampToWord(std::int64_t value) {
  return static_cast<std::uint16_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::uint16_t>::max()));
}

std::int32_t TruncateToInt32(double value) {
  if (std::isnan(value)) return 0;
  const double whole = std::trunc(value);
  if (whole <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  if (whole >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(whole);
}
