// The engine's own drawing onto one surface: every call goes to its Eng* routine.

#include "gdi/banding/canvas.h"

namespace winplat::gdi {

// On a surface whose band origin is (0, 0), the pointer passes through unchanged, null included.
// Otherwise a null point counts as the page origin, and the point is moved: page (10, 50) with
// band origin (0, 3000) gives (10, -2950). The result points into the caller's storage, so it is
// valid only for that call.
POINTL* EngineCanvas::on_surface(POINTL* page_point, POINTL& storage) const {
  if (origin_.x == 0 && origin_.y == 0) return page_point;
  const POINTL page = page_point ? *page_point : POINTL{0, 0};
  storage = {page.x - origin_.x, page.y - origin_.y};
  return &storage;
}

// A brush that last served another surface is switched to this one and loses its realize callback,
// so the engine realizes it afresh. A brush already aimed here keeps its realization.
BRUSHOBJ* EngineCanvas::own(Brush& brush) const {
  if (brush.target != target_) {
    brush.target = target_;
    brush.realize = nullptr;
  }
  return &brush.obj;
}

BOOL EngineCanvas::stroke_path(Path& path, Clip& clip, Xform* xform, Brush& brush, POINTL* brush_origin,
                               LINEATTRS& line, MIX mix) {
  // Each method's local storage lives until the Eng call returns, which is as long as the moved
  // origin is used.
  POINTL origin{};
  return EngStrokePath(target_, &path.obj, &clip.obj, xform ? &xform->obj : nullptr, own(brush),
                       on_surface(brush_origin, origin), &line, mix);
}

BOOL EngineCanvas::fill_path(Path& path, Clip& clip, Brush& brush, POINTL* brush_origin, MIX mix, FLONG options) {
  POINTL origin{};
  return EngFillPath(target_, &path.obj, &clip.obj, own(brush), on_surface(brush_origin, origin), mix, options);
}

BOOL EngineCanvas::stroke_and_fill_path(Path& path, Clip& clip, Xform* xform, Brush& stroke, LINEATTRS& line,
                                        Brush& fill, POINTL* brush_origin, MIX mix, FLONG options) {
  POINTL origin{};
  return EngStrokeAndFillPath(target_, &path.obj, &clip.obj, xform ? &xform->obj : nullptr, own(stroke), &line,
                              own(fill), on_surface(brush_origin, origin), mix, options);
}

BOOL EngineCanvas::paint(Clip& clip, Brush& brush, POINTL* brush_origin, MIX mix) {
  POINTL origin{};
  return EngPaint(target_, &clip.obj, own(brush), on_surface(brush_origin, origin), mix);
}

BOOL EngineCanvas::bit_blt(SURFOBJ* source, SURFOBJ* mask, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect,
                           POINTL* source_point, POINTL* mask_point, Brush* brush, POINTL* brush_origin, ROP4 rop4) {
  POINTL origin{};
  return EngBitBlt(target_, source, mask, &clip.obj, xlate, target_rect, source_point, mask_point, own(brush),
                   on_surface(brush_origin, origin), rop4);
}

// CopyBits takes no brush or halftone origin, so nothing is moved: its rectangles are already in
// surface coordinates.
BOOL EngineCanvas::copy_bits(SURFOBJ* source, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect, POINTL* source_point) {
  return EngCopyBits(target_, source, &clip.obj, xlate, target_rect, source_point);
}

BOOL EngineCanvas::stretch_blt(SURFOBJ* source, SURFOBJ* mask, Clip& clip, XLATEOBJ* xlate, COLORADJUSTMENT* adjustment,
                               POINTL* halftone_origin, RECTL* target_rect, RECTL* source_rect, POINTL* mask_point,
                               ULONG mode) {
  POINTL origin{};
  // The halftone origin is moved like a brush origin, so halftone patterns stay aligned to the
  // page.
  return EngStretchBlt(target_, source, mask, &clip.obj, xlate, adjustment, on_surface(halftone_origin, origin),
                       target_rect, source_rect, mask_point, mode);
}

BOOL EngineCanvas::transparent_blt(SURFOBJ* source, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect, RECTL* source_rect,
                                   ULONG transparent_color) {
  // Like CopyBits, TransparentBlt passes its coordinates through unchanged.
  return EngTransparentBlt(target_, source, &clip.obj, xlate, target_rect, source_rect, transparent_color, 0);
}

BOOL EngineCanvas::text_out(Text& text, Clip& clip, RECTL* extra, RECTL* opaque_rect, Brush& fore, Brush* opaque,
                            POINTL* brush_origin, MIX mix) {
  POINTL origin{};
  // own keeps a null opaque brush null.
  return EngTextOut(target_, &text.obj, &text.font->obj, &clip.obj, extra, opaque_rect, own(fore), own(opaque),
                    on_surface(brush_origin, origin), mix);
}

}  // namespace winplat::gdi
