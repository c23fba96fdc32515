#pragma once
// The user's measurement system.

#include "base/wintypes.h"

// 1 when the user locale measures in metric units (LOCALE_IMEASURE "0"), else 0.
BOOL IsMetricLocale();
