#pragma once
// Stretching blits between engine bitmaps. The rectangles map geometrically: a pixel of the target
// takes the source pixel under its centre (COLORONCOLOR); when shrinking, BLACKONWHITE and WHITEONBLACK
// combine the source pixels it covers with AND and OR; HALFTONE averages their colours and, onto 1 and
// 4 bpp targets, dithers the average with a 4 x 4 ordered (Bayer) matrix anchored at the halftone
// origin: a channel of level v (0-255) is on where v * 32 > (2 * m + 1) * 255 for the matrix value m.
// On 1 bpp the level is the grey (30 R + 59 G + 11 B) / 100; on 4 bpp red, green and blue each.

#include <optional>
#include <vector>

#include "gdi/engine_objects.h"
#include "gdi/raster/pixels.h"

namespace winplat::gdi::raster {

struct Stretch {
  PixelView target;
  RECTL target_rect{};  // as given: a rectangle with left > right (or top > bottom) mirrors
  PixelView source;
  RECTL source_rect{};  // as given, read clamped to the source
  std::optional<PixelView> mask;  // 1 bpp, over the source: 0 leaves the target
  POINTL mask_point{};            // the mask pixel of the source rectangle's top-left pixel
  XLATEOBJ* xlate = nullptr;      // source value to target value
  // Colours for HALFTONE: source values mean colours of source_palette, or, without one, their
  // translations mean colours of translated_palette; target_palette gives the target's values.
  const PaletteObject* source_palette = nullptr;
  const PaletteObject* translated_palette = nullptr;
  const PaletteObject* target_palette = nullptr;
  ULONG mode = COLORONCOLOR;
  POINTL halftone_origin{};
  std::optional<ULONG> transparent;  // a source value that leaves the target
};

// The target pixels the stretch covers (the ordered target rectangle).
RECTL ordered(const RECTL& rect);

// Runs the stretch over each rectangle (inside the target).
void run_stretch(const Stretch& stretch, const std::vector<RECTL>& rects);

}  // namespace winplat::gdi::raster
