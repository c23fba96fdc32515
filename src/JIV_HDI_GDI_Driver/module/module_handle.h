#pragma once
// The plot driver's own module, whose string table holds its texts.

#include "base/wintypes.h"

namespace jiv_gdi {

inline constexpr UINT kDescriptionString = 601;  // "Optimized driver - by Jiv."
inline constexpr UINT kErrorTitleString = 602;   // "Error"

HINSTANCE ThisModule();

}  // namespace jiv_gdi
