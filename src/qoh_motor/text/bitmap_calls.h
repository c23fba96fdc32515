#pragma once
// What text output asks of the bitmap entry points and the bitmap writer.

#include <cstdint>

#include "device/pdev.h"

// A rectangle filled with a brush through the driver's own DrvBitBlt (no source, no mask).
BOOL FillTextRectangle(SURFOBJ* surface, CLIPOBJ* clip, RECTL* rectangle, BRUSHOBJ* brush, POINTL* brush_origin,
                       std::uint32_t rop4);
// One glyph bitmap (or the part `source` of it) at `target` through the bitmap writer.
int WriteGlyphImage(PDEV* pdev, SURFOBJ* glyph, const RECTL& target, const RECTL& source, std::uint32_t rop3,
                    std::uint32_t* state);
// Closes the raster output the glyph images of one string began.
void EndGlyphImages(PDEV* pdev, std::uint32_t* state);
