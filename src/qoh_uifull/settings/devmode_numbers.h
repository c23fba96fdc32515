#pragma once
// Numbers from descriptions and DEVMODEs narrowed to the fields that hold them: clamped to the field's
// range, never wrapped, so that an outsized value in a definition file or a foreign record cannot turn
// into a small or negative one.

#include <cstdint>

#include "base/wintypes.h"

SHORT ClampToShort(std::int64_t value);
std::uint16_t ClampToWord(std::int64_t value);
// The whole part of a value, clamped to the 32-bit range; NaN gives 0.
std::int32_t TruncateToInt32(double value);
