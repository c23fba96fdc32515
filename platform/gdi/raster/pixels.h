#pragma once
// Pixel access to engine bitmaps: one device value per pixel, whatever the format. A device value is a
// palette index for 1, 4 and 8 bpp and the pixel's bits (little-endian) for 16, 24 and 32 bpp.

#include <optional>

#include "gdi/winddi.h"

namespace winplat::gdi::raster {

ULONG bits_per_pixel(ULONG format);
// The bits a device value of the format can hold.
ULONG value_mask(ULONG format);

// The rows of an engine bitmap; rows run top-down from scan0 by delta bytes (negative for bottom-up).
struct WINPLAT_VISIBLE PixelView {
  BYTE* scan0 = nullptr;
  LONG delta = 0;
  LONG width = 0;
  LONG height = 0;
  ULONG format = 0;

  BYTE* row(LONG y) const { return scan0 + static_cast<std::ptrdiff_t>(y) * delta; }
  ULONG get(LONG x, LONG y) const;
  void set(LONG x, LONG y, ULONG value) const;
  // Sets pixels [left, right) of row y to one value.
  void fill(LONG y, LONG left, LONG right, ULONG value) const;
  bool contains(LONG x, LONG y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  RECTL bounds() const { return RECTL{0, 0, width, height}; }
};

// The pixels of an engine bitmap (STYPE_BITMAP with bits in a known format), or nothing.
WINPLAT_VISIBLE std::optional<PixelView> pixel_view(const SURFOBJ* surface);

}  // namespace winplat::gdi::raster
