// Glyph bitmaps as spans: the set bits of each 1 bpp row (MSB first, rows padded to whole bytes).

#include "gdi/coverage/coverage.h"

namespace winplat::gdi {

void glyph_spans(const GLYPHBITS& glyph, POINTL at, std::vector<Span>& out) {
  const LONG width = glyph.sizlBitmap.cx, height = glyph.sizlBitmap.cy;
  if (width <= 0 || height <= 0) return;
  const LONG row_bytes = (width + 7) / 8;
  const BYTE* bits = glyph.aj;
  const LONG x0 = at.x + glyph.ptlOrigin.x, y0 = at.y + glyph.ptlOrigin.y;
  for (LONG y = 0; y < height; ++y) {
    const BYTE* row = bits + static_cast<std::ptrdiff_t>(y) * row_bytes;
    LONG start = -1;
    for (LONG x = 0; x <= width; ++x) {
      const bool set = x < width && (row[x / 8] & (0x80 >> (x % 8))) != 0;
      if (set && start < 0) start = x;
      if (!set && start >= 0) {
        out.push_back({y0 + y, x0 + start, x0 + x});
        start = -1;
      }
    }
  }
}

}  // namespace winplat::gdi
