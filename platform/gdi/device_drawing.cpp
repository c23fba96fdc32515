// Drawing calls on a device: each goes to the driver's entry when the surface hooks it; otherwise the
// engine renders it into the surface itself.

#include "base/winerror.h"
#include "gdi/engine.h"

namespace winplat::gdi {

// Every drawing call changes the surface, hooked or not: its iUniq moves on.
template <class F>
F Device::hooked(FLONG hook, ULONG index) {
  auto surface = surface_object(surface_);
  if (!surface) return nullptr;
  ++surface->so.iUniq;
  return surface->hooks & hook ? driver_->entry<F>(index) : nullptr;
}

// The engine's own rendering (cairo coverage, raster operations) is the second part of the engine and
// not here yet: unhooked drawing is counted and refused.
BOOL Device::draw_in_engine() {
  ++engine_drawn_;
  SetLastError(ERROR_NOT_SUPPORTED);
  return FALSE;
}

BOOL Device::stroke_path(Path& path, Clip& clip, Xform* xform, Brush& brush, POINTL* brush_origin,
                         LINEATTRS& line, MIX mix) {
  prepare(brush);
  if (auto entry = hooked<PFN_DrvStrokePath>(HOOK_STROKEPATH, INDEX_DrvStrokePath))
    return entry(surface_, &path.obj, &clip.obj, xform ? &xform->obj : nullptr, &brush.obj, brush_origin, &line,
                 mix);
  return draw_in_engine();
}

BOOL Device::fill_path(Path& path, Clip& clip, Brush& brush, POINTL* brush_origin, MIX mix, FLONG options) {
  prepare(brush);
  if (auto entry = hooked<PFN_DrvFillPath>(HOOK_FILLPATH, INDEX_DrvFillPath))
    return entry(surface_, &path.obj, &clip.obj, &brush.obj, brush_origin, mix, options);
  return draw_in_engine();
}

BOOL Device::stroke_and_fill_path(Path& path, Clip& clip, Xform* xform, Brush& stroke, LINEATTRS& line,
                                  Brush& fill, POINTL* brush_origin, MIX mix, FLONG options) {
  prepare(stroke);
  prepare(fill);
  if (auto entry = hooked<PFN_DrvStrokeAndFillPath>(HOOK_STROKEANDFILLPATH, INDEX_DrvStrokeAndFillPath))
    return entry(surface_, &path.obj, &clip.obj, xform ? &xform->obj : nullptr, &stroke.obj, &line, &fill.obj,
                 brush_origin, mix, options);
  return draw_in_engine();
}

BOOL Device::paint(Clip& clip, Brush& brush, POINTL* brush_origin, MIX mix) {
  prepare(brush);
  if (auto entry = hooked<PFN_DrvPaint>(HOOK_PAINT, INDEX_DrvPaint))
    return entry(surface_, &clip.obj, &brush.obj, brush_origin, mix);
  return draw_in_engine();
}

BOOL Device::bit_blt(SURFOBJ* source, SURFOBJ* mask, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect,
                     POINTL* source_point, POINTL* mask_point, Brush* brush, POINTL* brush_origin, ROP4 rop4) {
  if (brush) prepare(*brush);
  if (auto entry = hooked<PFN_DrvBitBlt>(HOOK_BITBLT, INDEX_DrvBitBlt))
    return entry(surface_, source, mask, &clip.obj, xlate, target_rect, source_point, mask_point,
                 brush ? &brush->obj : nullptr, brush_origin, rop4);
  return draw_in_engine();
}

BOOL Device::copy_bits(SURFOBJ* source, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect, POINTL* source_point) {
  if (auto entry = hooked<PFN_DrvCopyBits>(HOOK_COPYBITS, INDEX_DrvCopyBits))
    return entry(surface_, source, &clip.obj, xlate, target_rect, source_point);
  return draw_in_engine();
}

BOOL Device::stretch_blt(SURFOBJ* source, SURFOBJ* mask, Clip& clip, XLATEOBJ* xlate, COLORADJUSTMENT* adjustment,
                         POINTL* halftone_origin, RECTL* target_rect, RECTL* source_rect, POINTL* mask_point,
                         ULONG mode) {
  if (auto entry = hooked<PFN_DrvStretchBlt>(HOOK_STRETCHBLT, INDEX_DrvStretchBlt))
    return entry(surface_, source, mask, &clip.obj, xlate, adjustment, halftone_origin, target_rect, source_rect,
                 mask_point, mode);
  return draw_in_engine();
}

BOOL Device::transparent_blt(SURFOBJ* source, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect, RECTL* source_rect,
                             ULONG transparent_color) {
  if (auto entry = hooked<PFN_DrvTransparentBlt>(HOOK_TRANSPARENTBLT, INDEX_DrvTransparentBlt))
    return entry(surface_, source, &clip.obj, xlate, target_rect, source_rect, transparent_color, 0);
  return draw_in_engine();
}

BOOL Device::text_out(Text& text, Clip& clip, RECTL* extra, RECTL* opaque_rect, Brush& fore, Brush* opaque,
                      POINTL* brush_origin, MIX mix) {
  prepare(fore);
  if (opaque) prepare(*opaque);
  if (auto entry = hooked<PFN_DrvTextOut>(HOOK_TEXTOUT, INDEX_DrvTextOut)) {
    text.glyph_mode = glyph_mode(*text.font);
    return entry(surface_, &text.obj, &text.font->obj, &clip.obj, extra, opaque_rect, &fore.obj,
                 opaque ? &opaque->obj : nullptr, brush_origin, mix);
  }
  return draw_in_engine();
}

}  // namespace winplat::gdi
