#pragma once
// Painting through spans: the engine's one step for fills, strokes, glyphs and paints. The shapes come as
// runs of covered device pixels (clipped already); here the brush and
// the raster operation reach the pixels.

#include <vector>

#include "gdi/engine_objects.h"

namespace winplat::gdi {

// Covered pixels [left, right) of row y. Lists are sorted by y, then left, and never overlap.
struct Span {
  LONG y = 0;
  LONG left = 0;
  LONG right = 0;
};

// Applies the foreground mix (low byte of `mix`, an R2_* code) with the brush to every pixel of the spans;
// the background mix (second byte) applies where a hatch or 1-bit pattern shows its background. The
// brush pattern is aligned to *brush_origin (the surface origin when null). The surface's iUniq moves on.
WINPLAT_VISIBLE BOOL paint_spans(SURFOBJ* target, const std::vector<Span>& spans, Brush& brush,
                                 const POINTL* brush_origin, MIX mix);

}  // namespace winplat::gdi
