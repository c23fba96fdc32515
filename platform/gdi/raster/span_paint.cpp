// Painting spans with a brush and a mix: the last step of every fill, stroke, glyph and paint.

#include "gdi/raster/span_paint.h"

#include "base/winerror.h"
#include "gdi/raster/blit.h"
#include "gdi/raster/device_surface.h"
#include "gdi/raster/rop.h"

namespace winplat::gdi {
namespace {

using namespace raster;

BYTE foreground_rop(MIX mix) { return rop3_of_rop2(mix & 0xFF); }
// A mix without a background part paints the background like the foreground.
BYTE background_rop(MIX mix) { return (mix >> 8 & 0xFF) ? rop3_of_rop2(mix >> 8 & 0xFF) : foreground_rop(mix); }

void paint(const PixelView& target, const std::vector<Span>& spans, const BrushPixels& brush, MIX mix,
           LONG dx, LONG dy) {
  const BYTE foreground = foreground_rop(mix);
  const BYTE background = background_rop(mix);
  const ULONG keep = value_mask(target.format);
  // A solid brush under a mix that ignores the destination paints one value.
  const bool uniform = brush.uniform() && !rop3_uses_destination(foreground);
  const ULONG value = apply_rop3(foreground, brush.color(0, 0), 0, 0) & keep;
  for (const Span& span : spans) {
    const LONG y = span.y + dy;
    if (y < 0 || y >= target.height) continue;
    const LONG left = std::max<LONG>(span.left + dx, 0), right = std::min<LONG>(span.right + dx, target.width);
    if (uniform) {
      target.fill(y, left, right, value);
      continue;
    }
    for (LONG x = left; x < right; ++x) {
      const BYTE rop = brush.background(x - dx, y - dy) ? background : foreground;
      if (rop == kRopLeaveDestination) continue;
      const ULONG d = rop3_uses_destination(rop) ? target.get(x, y) : 0;
      target.set(x, y, apply_rop3(rop, brush.color(x - dx, y - dy), 0, d) & keep);
    }
  }
}

}  // namespace

BOOL paint_spans(SURFOBJ* target, const std::vector<Span>& spans, Brush& brush, const POINTL* brush_origin, MIX mix) {
  if (!target) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto pixels = BrushPixels::make(&brush.obj, target, brush_origin);
  if (!pixels) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ++target->iUniq;
  if (spans.empty()) return TRUE;
  if (const auto view = pixel_view(target)) {
    paint(*view, spans, *pixels, mix, 0, 0);
    return TRUE;
  }
  // A device surface: paint into a bitmap standing for the spans' bounds, delivered through the spans.
  std::vector<RECTL> rects;
  for (const Span& span : spans) rects.push_back({span.left, span.y, span.right, span.y + 1});
  const bool reads_destination =
      rop3_uses_destination(foreground_rop(mix)) || rop3_uses_destination(background_rop(mix));
  return draw_through_device(target, region_bounds(rects), std::nullopt, reads_destination, rects,
                             [&](const PixelView& view, const SURFOBJ* bitmap, LONG dx, LONG dy) {
                               // The brush keeps its alignment to the device's origin.
                               const auto moved = BrushPixels::make(&brush.obj, bitmap, brush_origin);
                               if (!moved) return false;
                               paint(view, spans, *moved, mix, dx, dy);
                               return true;
                             });
}

}  // namespace winplat::gdi
