// The engine's own path, paint and text drawing: shapes become clipped spans, spans go to paint_spans.

#include <algorithm>
#include <optional>

#include "base/winerror.h"
#include "gdi/coverage/coverage.h"
#include "gdi/engine.h"
#include "gdi/raster/palettes.h"
#include "gdi/wingdi.h"

namespace winplat::gdi {
namespace {

BOOL invalid() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

SpanSink painter(SURFOBJ* pso, Brush& brush, const POINTL* brush_origin, MIX mix) {
  return [=, &brush](const std::vector<Span>& spans) { return paint_spans(pso, spans, brush, brush_origin, mix) != 0; };
}

// A solid brush the driver built itself (no engine record behind it), as a record painting its colour.
std::optional<Brush> driver_solid_brush(BRUSHOBJ* pbo, SURFOBJ* pso) {
  if (!pbo || !pso || brush_of(pbo) || pbo->iSolidColor == 0xFFFFFFFFu) return std::nullopt;
  std::optional<Brush> brush(std::in_place);
  brush->obj = *pbo;
  brush->target = pso;
  if (const auto palette = raster::surface_palette(pso)) brush->rgb = rgb_color(*palette, pbo->iSolidColor);
  return brush;
}

SpanSink collector(std::vector<Span>& into) {
  return [&into](const std::vector<Span>& spans) {
    into.insert(into.end(), spans.begin(), spans.end());
    return true;
  };
}

// The spans of `from` that `minus` does not cover; both normalized.
std::vector<Span> subtract_spans(const std::vector<Span>& from, const std::vector<Span>& minus) {
  std::vector<Span> out;
  std::size_t j = 0;
  for (Span s : from) {
    while (j < minus.size() && (minus[j].y < s.y || (minus[j].y == s.y && minus[j].right <= s.left))) ++j;
    for (std::size_t k = j; k < minus.size() && minus[k].y == s.y && minus[k].left < s.right; ++k) {
      if (minus[k].left > s.left) out.push_back({s.y, s.left, minus[k].left});
      s.left = std::max(s.left, minus[k].right);
    }
    if (s.left < s.right) out.push_back(s);
  }
  return out;
}

// The glyph bitmaps of a string: from the engine's font when it has one, else from the string's glyph data.
void string_spans(STROBJ* pstro, FONTOBJ* pfo, std::vector<Span>& out) {
  Font* font = font_of(pfo);
  const Text* text = text_of(pstro);
  const bool bits_in_string = !text || text->glyph_mode == FO_GLYPHBITS;
  STROBJ_vEnumStart(pstro);
  BOOL more = TRUE;
  while (more) {
    ULONG count = 0;
    GLYPHPOS* positions = nullptr;
    more = STROBJ_bEnum(pstro, &count, &positions);
    for (ULONG i = 0; positions && i < count; ++i) {
      const GLYPHBITS* bits = nullptr;
      if (font) {
        if (const GLYPHDATA* data = glyph_data(*font, FO_GLYPHBITS, positions[i].hg)) bits = data->gdf.pgb;
      } else if (bits_in_string && positions[i].pgdf) {
        bits = positions[i].pgdf->pgb;
      }
      if (bits) glyph_spans(*bits, positions[i].ptl, out);
    }
  }
}

constexpr MIX kCopyMix = R2_COPYPEN | (R2_COPYPEN << 8);

}  // namespace
}  // namespace winplat::gdi

using namespace winplat::gdi;

BOOL WINAPI EngStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo,
                          POINTL* pptlBrushOrg, LINEATTRS* plineattrs, MIX mix) {
  Path* path = path_of(ppo);
  Brush* brush = brush_of(pbo);
  if (!pso || !path || !brush || !plineattrs) return invalid();
  return stroke_coverage(pso, *path, pxo, *plineattrs, clip_area(*pso, pco), painter(pso, *brush, pptlBrushOrg, mix));
}

BOOL WINAPI EngFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix,
                        FLONG flOptions) {
  Path* path = path_of(ppo);
  Brush* brush = brush_of(pbo);
  if (!pso || !path || !brush) return invalid();
  return fill_coverage(*path, flOptions, clip_area(*pso, pco), painter(pso, *brush, pptlBrushOrg, mix));
}

BOOL WINAPI EngStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pboStroke,
                                 LINEATTRS* plineattrs, BRUSHOBJ* pboFill, POINTL* pptlBrushOrg, MIX mixFill,
                                 FLONG flOptions) {
  Path* path = path_of(ppo);
  Brush* stroke = brush_of(pboStroke);
  Brush* fill = brush_of(pboFill);
  if (!pso || !path || !stroke || !fill || !plineattrs) return invalid();
  const ClipArea area = clip_area(*pso, pco);
  // The fill stops where the line begins, so that no pixel sees the mix twice.
  std::vector<Span> line_spans, fill_spans;
  if (!stroke_coverage(pso, *path, pxo, *plineattrs, area, collector(line_spans)) ||
      !fill_coverage(*path, flOptions, area, collector(fill_spans)))
    return FALSE;
  normalize_spans(line_spans);
  normalize_spans(fill_spans);
  fill_spans = subtract_spans(fill_spans, line_spans);
  if (!fill_spans.empty() && !paint_spans(pso, fill_spans, *fill, pptlBrushOrg, mixFill)) return FALSE;
  return line_spans.empty() || paint_spans(pso, line_spans, *stroke, pptlBrushOrg, mixFill);
}

BOOL WINAPI EngPaint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix) {
  Brush* brush = brush_of(pbo);
  if (!pso || !brush) return invalid();
  const ClipArea area = clip_area(*pso, pco);
  std::vector<Span> spans;
  for (const RECTL& r : area.rects) rect_spans(r, spans);
  normalize_spans(spans);
  return spans.empty() || paint_spans(pso, spans, *brush, pptlBrushOrg, mix);
}

BOOL WINAPI EngTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                       RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix) {
  std::optional<Brush> driver_fore = driver_solid_brush(pboFore, pso);
  Brush* fore = driver_fore ? &*driver_fore : brush_of(pboFore);
  Brush* opaque = brush_of(pboOpaque);
  if (!pso || !pstro || !fore || (prclOpaque && !opaque)) return invalid();
  const ClipArea area = clip_area(*pso, pco);
  if (prclOpaque) {
    std::vector<Span> spans;
    rect_spans(*prclOpaque, spans);
    spans = clip_spans(spans, area);
    if (!spans.empty() && !paint_spans(pso, spans, *opaque, pptlOrg, kCopyMix)) return FALSE;
  }
  std::vector<Span> spans;
  string_spans(pstro, pfo, spans);
  // The extra rectangles (underline, strike-out) end with an all-zero rectangle.
  for (const RECTL* r = prclExtra; r && (r->left | r->top | r->right | r->bottom) != 0; ++r) rect_spans(*r, spans);
  normalize_spans(spans);
  spans = clip_spans(spans, area);
  return spans.empty() || paint_spans(pso, spans, *fore, pptlOrg, mix);
}
