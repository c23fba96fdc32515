// Glyph bitmaps as 1-bit raster images: each glyph cut to the clip rectangle and handed to the bitmap
// writer as a surface of its own.

#include <cstdint>

#include "output/output_stream.h"
#include "text/bitmap_calls.h"
#include "text/glyph_run.h"
#include "text/text_output.h"

namespace {

std::int32_t GlyphRowBytes(const GLYPHBITS& glyph) { return (glyph.sizlBitmap.cx + 7) / 8; }

// The engine's stand-in for a glyph without ink (a space): one pixel, clear.
bool IsEmptyGlyph(const GLYPHBITS& glyph) {
  return glyph.sizlBitmap.cx == 1 && glyph.sizlBitmap.cy == 1 && (glyph.aj[0] & 0x80) == 0;
}

GLYPHBITS* FetchGlyphBits(FONTOBJ* font, HGLYPH glyph) {
  PVOID data = nullptr;
  if (FONTOBJ_cGetGlyphs(font, FO_GLYPHBITS, 1, &glyph, &data) != 1 || data == nullptr) return nullptr;
  return static_cast<GLYPHDATA*>(data)->gdf.pgb;
}

}  // namespace

GlyphSurface MakeGlyphSurface(PDEV* pdev, GLYPHBITS* glyph) {
  GlyphSurface surface{};
  SURFOBJ& so = surface.Object;
  so.dhsurf = reinterpret_cast<DHSURF>(static_cast<std::uintptr_t>(kGlyphSurfaceTag));
  so.hsurf = reinterpret_cast<HSURF>(static_cast<std::uintptr_t>(kGlyphSurfaceTextTag));
  so.dhpdev = reinterpret_cast<DHPDEV>(pdev);
  so.sizlBitmap = glyph->sizlBitmap;
  const std::int32_t row_bytes = GlyphRowBytes(*glyph);
  so.cjBits = static_cast<ULONG>(row_bytes * glyph->sizlBitmap.cy);
  so.pvBits = glyph->aj;
  so.pvScan0 = glyph->aj;
  so.lDelta = row_bytes;
  so.iBitmapFormat = BMF_1BPP;
  so.iType = STYPE_BITMAP;
  so.fjBitmap = BMF_TOPDOWN;
  return surface;
}

bool IsGlyphSurface(const SURFOBJ* surface) {
  return surface != nullptr && reinterpret_cast<std::uintptr_t>(surface->dhsurf) == kGlyphSurfaceTag &&
         reinterpret_cast<std::uintptr_t>(surface->hsurf) == kGlyphSurfaceTextTag;
}

int OutputGlyphBitmaps(PDEV* pdev, STROBJ* text, FONTOBJ* font, const RECTL& clip, std::uint32_t* state,
                       std::uint32_t rop3) {
  GlyphPlacement placement(*text, true);
  return VisitGlyphs(pdev, text, [&](const GLYPHPOS& position) {
    GLYPHBITS* glyph = FetchGlyphBits(font, position.hg);
    if (glyph == nullptr) return GlyphVisit::kFail;
    const POINTL at = placement.Place(position);
    placement.Advance(glyph->sizlBitmap);
    if (IsEmptyGlyph(*glyph)) return GlyphVisit::kNext;

    const RECTL cell{at.x + glyph->ptlOrigin.x, at.y + glyph->ptlOrigin.y,
                     at.x + glyph->ptlOrigin.x + glyph->sizlBitmap.cx,
                     at.y + glyph->ptlOrigin.y + glyph->sizlBitmap.cy};
    RECTL target = cell;
    if (IntersectRectangles(&target, &clip) == 0) return GlyphVisit::kNext;

    GlyphSurface surface = MakeGlyphSurface(pdev, glyph);
    const RECTL source{target.left - cell.left, target.top - cell.top, target.right - cell.left,
                       target.bottom - cell.top};
    return WriteGlyphImage(pdev, &surface.Object, target, source, rop3, state) != 0 ? GlyphVisit::kNext
                                                                                    : GlyphVisit::kFail;
  });
}
