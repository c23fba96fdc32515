#pragma once
// The pieces of brush realization: the working size of a pattern, its 24-bit copy and the colour budget of
// a pattern drawn as a vector fill.

#include "device/pdev.h"
#include "fills/realized_brush.h"

// Each side becomes its least common multiple with 4 (1, 2 and 4 give 4; 6 gives 12; 8 stays).
void AlignPatternSize(SIZEL* size);
// Fills the brush's Pattern24 with the pattern's rows through the colour translation; false when the copy
// cannot be made.
bool CopyBrushPattern(PDEV* pdev, SURFOBJ* pattern, XLATEOBJ* translation, RealizedBrush* brush);
// Whether the pattern's colours fit the pens of one page; only colour pages limit them.
bool FitsBrushPalette(PDEV* pdev, const RealizedBrush& brush);
// Whether a pattern side can be kept as a 24-bit copy (8, 16, 32 or 64 pixels).
bool IsVectorPatternSide(LONG side);
