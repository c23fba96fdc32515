#pragma once
// The palettes behind surfaces: what a device value of a surface means as a colour.

#include <memory>

#include "gdi/engine_objects.h"

namespace winplat::gdi::raster {

// The palette of a surface: the device's default palette for the device surface and bitmaps of
// 16 bpp and more associated with a device, otherwise the engine's palette for the format.
std::shared_ptr<PaletteObject> surface_palette(const SURFOBJ* surface);

// The engine's palette for bitmaps of a format that carry none:
//   1 bpp: 0 black, 1 white;
//   4 bpp: the eight primaries, index bit 0 red, bit 1 green, bit 2 blue, repeated for indexes 8-15
//          (so 0 is black and both 7 and 15 are white), which is also the halftone palette;
//   8 bpp: a grey ramp (index i is grey i);
//   16 bpp: 5-5-5 bit fields; 24 and 32 bpp: blue in the low byte (PAL_BGR).
std::shared_ptr<PaletteObject> default_palette(ULONG format);

// The bitmap format the halftone output format of a device (GDIINFO::ulHTOutputFormat) stands for.
ULONG halftone_bitmap_format(ULONG ht_output_format);

}  // namespace winplat::gdi::raster
