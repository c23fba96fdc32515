#pragma once
// The kit's Tahoma fonts: proof quality, TrueType only, default pitch, no italic, underline or strike-out.

#include "gdi/wingdi.h"

// A new font the caller deletes.
HFONT MakeTahoma(int height, int weight, BYTE charset);
