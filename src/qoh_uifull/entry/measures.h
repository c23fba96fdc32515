#pragma once
// Lengths in the two unit systems of the dialogs, tenths of a millimetre and hundredths of an inch, with
// their conversions and range clamps. Conversions compute in double precision, multiplication first;
// "rounded" truncates toward zero and then adds 1 when the dropped fraction is above 0.5 (exactly 0.5
// rounds down). Results beyond the result type saturate at its limits.

#include <cstdint>

// value × 254 / 100, rounded; negative values move toward zero.
std::int32_t HundredthsInchToTenthsMmSigned(std::int32_t value);
// value × 254 / 100, rounded.
std::uint32_t HundredthsInchToTenthsMm(std::uint32_t value);
// value × 1000 / 254, truncated.
std::uint32_t MmToHundredthsInch(std::uint32_t value);
// value × 100 / 254 + 0.5, truncated (0.5 rounds up).
std::uint32_t TenthsMmToHundredthsInchRounded(std::uint32_t value);
// value × 100 / 254, truncated.
std::uint32_t TenthsMmToHundredthsInch(std::uint32_t value);
// value × 100 / 254; rounded when `round` is set, else truncated.
std::int32_t TenthsMmToHundredthsInchOpt(std::int32_t value, int round);

// The clamps answer 1 when the value lay inside its bounds; otherwise they write the violated bound into
// the value and answer 0. A null value answers 0. The unit flag picks the first pair of bounds when 0,
// the second otherwise.
int ClampToRange(std::uint32_t* value, std::uint32_t min, std::uint32_t max);
int ClampToUnitRange(std::uint32_t* value, int useSecond, int firstMin, int firstMax, int secondMin, int secondMax);
int ClampToUnitRangeSigned(std::int32_t* value, int useSecond, int firstMin, int firstMax, int secondMin,
                           int secondMax);
