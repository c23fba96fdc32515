#include "text/bitmap_calls.h"

#include "bitmaps/bitmap_output.h"

namespace {

constexpr std::uint32_t kRopLeaveTarget = 0xAA;

}  // namespace

BOOL FillTextRectangle(SURFOBJ* surface, CLIPOBJ* clip, RECTL* rectangle, BRUSHOBJ* brush, POINTL* brush_origin,
                       std::uint32_t rop4) {
  return DrvBitBlt(surface, nullptr, nullptr, clip, nullptr, rectangle, nullptr, nullptr, brush, brush_origin, rop4);
}

int WriteGlyphImage(PDEV* pdev, SURFOBJ* glyph, const RECTL& target, const RECTL& source, std::uint32_t rop3,
                    std::uint32_t* state) {
  return WriteBitmapAsRaster(pdev, glyph, nullptr, target, source, rop3, state);
}

void EndGlyphImages(PDEV* pdev, std::uint32_t* state) {
  *state |= kBitmapEndObject;
  const RECTL nothing{};
  WriteBitmapAsRaster(pdev, nullptr, nullptr, nothing, nothing, kRopLeaveTarget, state);
}
