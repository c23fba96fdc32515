// Glyph outlines as HP-GL/2 paths at the glyph positions, filled or stroked; a fill the path writer declines
// is drawn as the outline's stroke instead.

#include "fills/fills.h"
#include "text/glyph_run.h"
#include "text/text_output.h"
#include "vector/path_output.h"

namespace {

PATHOBJ* FetchGlyphPath(FONTOBJ* font, HGLYPH glyph) {
  PVOID data = nullptr;
  if (FONTOBJ_cGetGlyphs(font, FO_PATHOBJ, 1, &glyph, &data) != 1 || data == nullptr) return nullptr;
  return static_cast<GLYPHDATA*>(data)->gdf.ppo;
}

RECTFX ToFix(const RECTL& r) { return RECTFX{r.left * 16, r.top * 16, r.right * 16, r.bottom * 16}; }

// Both rectangles with their edges inclusive.
bool Overlaps(const RECTFX& a, const RECTFX& b) {
  return a.xLeft <= b.xRight && b.xLeft <= a.xRight && a.yTop <= b.yBottom && b.yTop <= a.yBottom;
}

bool MeetsClip(PATHOBJ* path, const POINTL& at, const RECTFX& clip) {
  RECTFX bounds{};
  PATHOBJ_vGetBounds(path, &bounds);
  const RECTFX placed{bounds.xLeft + at.x * 16, bounds.yTop + at.y * 16, bounds.xRight + at.x * 16,
                      bounds.yBottom + at.y * 16};
  return Overlaps(placed, clip);
}

}  // namespace

int OutputGlyphOutlines(PDEV* pdev, STROBJ* text, FONTOBJ* font, const RECTL* clip, BRUSHOBJ* foreground,
                        const POINTL* brush_origin, std::uint32_t path_mode, std::uint32_t rop) {
  const RECTFX clip_fix = clip != nullptr ? ToFix(*clip) : RECTFX{};
  GlyphPlacement placement(*text, false);
  return VisitGlyphs(pdev, text, [&](const GLYPHPOS& position) {
    PATHOBJ* path = FetchGlyphPath(font, position.hg);
    if (path == nullptr) return GlyphVisit::kFail;
    const POINTL at = placement.Place(position);
    placement.Advance(SIZEL{});
    if (clip != nullptr && !MeetsClip(path, at, clip_fix)) return GlyphVisit::kNext;
    if (OutputPath(pdev, &at, nullptr, path, brush_origin, foreground, foreground, rop, nullptr, nullptr, path_mode) !=
        0) {
      return GlyphVisit::kNext;
    }
    if (path_mode != kPathStroke && OutputPath(pdev, &at, nullptr, path, brush_origin, nullptr, foreground, rop,
                                               nullptr, nullptr, kPathStroke) != 0) {
      return GlyphVisit::kNext;
    }
    return GlyphVisit::kEnd;
  });
}
