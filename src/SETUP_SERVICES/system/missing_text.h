#pragma once
// The services take a null text and an empty one alike as a missing argument.

#include "base/wintypes.h"

inline bool IsMissing(const WCHAR* text) { return !text || !*text; }
