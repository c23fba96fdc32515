// Drawing calls on a device: each goes to the driver's entry when the surface hooks it; otherwise the
// engine renders it into the surface itself. A banding surface gets its page recorded instead, and the
// recording reaches this same output once per band at the page's end.

#include "base/winerror.h"
#include "gdi/banding/page_recording.h"
#include "gdi/coverage/coverage.h"
#include "gdi/engine.h"

namespace winplat::gdi {

template <class Call>
BOOL Device::draw(Call call) {
  if (!surface_) return without_surface();
  if (banding() && !recording_) recording_ = std::make_unique<PageRecording>(page_size());
  if (banding()) return call(*recording_);
  if (recording_) call(*recording_);  // a kept page that lacks a call only shows less in a preview
  return call(output_);
}

BOOL Device::stroke_path(Path& path, Clip& clip, Xform* xform, Brush& brush, POINTL* brush_origin,
                         LINEATTRS& line, MIX mix) {
  return draw([&](Canvas& c) { return c.stroke_path(path, clip, xform, brush, brush_origin, line, mix); });
}

BOOL Device::fill_path(Path& path, Clip& clip, Brush& brush, POINTL* brush_origin, MIX mix, FLONG options) {
  return draw([&](Canvas& c) { return c.fill_path(path, clip, brush, brush_origin, mix, options); });
}

BOOL Device::stroke_and_fill_path(Path& path, Clip& clip, Xform* xform, Brush& stroke, LINEATTRS& line,
                                  Brush& fill, POINTL* brush_origin, MIX mix, FLONG options) {
  return draw([&](Canvas& c) {
    return c.stroke_and_fill_path(path, clip, xform, stroke, line, fill, brush_origin, mix, options);
  });
}

BOOL Device::paint(Clip& clip, Brush& brush, POINTL* brush_origin, MIX mix) {
  return draw([&](Canvas& c) { return c.paint(clip, brush, brush_origin, mix); });
}

BOOL Device::bit_blt(SURFOBJ* source, SURFOBJ* mask, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect,
                     POINTL* source_point, POINTL* mask_point, Brush* brush, POINTL* brush_origin, ROP4 rop4) {
  return draw([&](Canvas& c) {
    return c.bit_blt(source, mask, clip, xlate, target_rect, source_point, mask_point, brush, brush_origin, rop4);
  });
}

BOOL Device::copy_bits(SURFOBJ* source, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect, POINTL* source_point) {
  return draw([&](Canvas& c) { return c.copy_bits(source, clip, xlate, target_rect, source_point); });
}

BOOL Device::stretch_blt(SURFOBJ* source, SURFOBJ* mask, Clip& clip, XLATEOBJ* xlate, COLORADJUSTMENT* adjustment,
                         POINTL* halftone_origin, RECTL* target_rect, RECTL* source_rect, POINTL* mask_point,
                         ULONG mode) {
  return draw([&](Canvas& c) {
    return c.stretch_blt(source, mask, clip, xlate, adjustment, halftone_origin, target_rect, source_rect,
                         mask_point, mode);
  });
}

BOOL Device::transparent_blt(SURFOBJ* source, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect, RECTL* source_rect,
                             ULONG transparent_color) {
  return draw([&](Canvas& c) {
    return c.transparent_blt(source, clip, xlate, target_rect, source_rect, transparent_color);
  });
}

BOOL Device::text_out(Text& text, Clip& clip, RECTL* extra, RECTL* opaque_rect, Brush& fore, Brush* opaque,
                      POINTL* brush_origin, MIX mix) {
  return draw([&](Canvas& c) {
    return c.text_out(text, clip, extra, opaque_rect, fore, opaque, brush_origin, mix);
  });
}

// ---- The output: hooked entries of the driver, else the engine -------------------------------------------

// Every drawing call changes the surface, hooked or not: its iUniq moves on.
template <class F>
F Device::Output::hooked(FLONG hook, ULONG index) {
  auto surface = surface_object(device_.surface_);
  if (!surface) return nullptr;
  ++surface->so.iUniq;
  if (surface->hooks & hook) return device_.driver_->entry<F>(index);
  ++device_.engine_drawn_;
  return nullptr;
}

EngineCanvas Device::Output::engine() { return EngineCanvas(device_.surface_, device_.band_origin_); }

// Whether the driver is asked to fill in this mode at all: it fills only the modes its capabilities name.
bool Device::Output::driver_fills(FLONG options) const {
  const FLONG needed = (options & FP_WINDINGMODE) ? GCAPS_WINDINGFILL : GCAPS_ALTERNATEFILL;
  return (device_.dev_info_.flGraphicsCaps & needed) != 0;
}

// A fill or stroke the driver turned down (or was not asked for), as GDI then does it: the covered pixels
// become a clip region, painted with the brush.
BOOL Device::Output::paint_coverage(const Coverage& cover, Clip& clip, Brush& brush, POINTL* brush_origin,
                                    MIX mix) {
  const auto surface = surface_object(device_.surface_);
  if (!surface) return FALSE;
  std::vector<Span> spans;
  const bool covered = cover(clip_area(surface->so, &clip.obj), [&spans](const std::vector<Span>& batch) {
    spans.insert(spans.end(), batch.begin(), batch.end());
    return true;
  });
  if (!covered) return FALSE;
  normalize_spans(spans);
  if (spans.empty()) return TRUE;
  std::vector<RECTL> rows;
  rows.reserve(spans.size());
  for (const Span& span : spans) rows.push_back({span.left, span.y, span.right, span.y + 1});
  Clip region;
  set_region(region, region_from(rows));
  return paint(region, brush, brush_origin, mix);
}

BOOL Device::Output::stroke_path(Path& path, Clip& clip, Xform* xform, Brush& brush, POINTL* brush_origin,
                                 LINEATTRS& line, MIX mix) {
  device_.prepare(brush);
  if (auto entry = hooked<PFN_DrvStrokePath>(HOOK_STROKEPATH, INDEX_DrvStrokePath)) {
    XFORMOBJ* xform_obj = xform ? &xform->obj : nullptr;
    if (entry(device_.surface_, &path.obj, &clip.obj, xform_obj, &brush.obj, brush_origin, &line, mix)) return TRUE;
    return paint_coverage(
        [&](const ClipArea& area, const SpanSink& sink) {
          return stroke_coverage(device_.surface_, path, xform_obj, line, area, sink);
        },
        clip, brush, brush_origin, mix);
  }
  return engine().stroke_path(path, clip, xform, brush, brush_origin, line, mix);
}

BOOL Device::Output::fill_path(Path& path, Clip& clip, Brush& brush, POINTL* brush_origin, MIX mix,
                               FLONG options) {
  device_.prepare(brush);
  if (auto entry = hooked<PFN_DrvFillPath>(HOOK_FILLPATH, INDEX_DrvFillPath)) {
    if (driver_fills(options) && entry(device_.surface_, &path.obj, &clip.obj, &brush.obj, brush_origin, mix, options))
      return TRUE;
    return paint_coverage(
        [&](const ClipArea& area, const SpanSink& sink) { return fill_coverage(path, options, area, sink); }, clip,
        brush, brush_origin, mix);
  }
  return engine().fill_path(path, clip, brush, brush_origin, mix, options);
}

BOOL Device::Output::stroke_and_fill_path(Path& path, Clip& clip, Xform* xform, Brush& stroke, LINEATTRS& line,
                                          Brush& fill, POINTL* brush_origin, MIX mix, FLONG options) {
  device_.prepare(stroke);
  device_.prepare(fill);
  if (auto entry = hooked<PFN_DrvStrokeAndFillPath>(HOOK_STROKEANDFILLPATH, INDEX_DrvStrokeAndFillPath)) {
    if (driver_fills(options) && entry(device_.surface_, &path.obj, &clip.obj, xform ? &xform->obj : nullptr,
                                       &stroke.obj, &line, &fill.obj, brush_origin, mix, options))
      return TRUE;
    // Turned down: the fill and the stroke one after the other, each with its own fallback.
    return fill_path(path, clip, fill, brush_origin, mix, options) &&
           stroke_path(path, clip, xform, stroke, brush_origin, line, mix);
  }
  return engine().stroke_and_fill_path(path, clip, xform, stroke, line, fill, brush_origin, mix, options);
}

BOOL Device::Output::paint(Clip& clip, Brush& brush, POINTL* brush_origin, MIX mix) {
  device_.prepare(brush);
  if (auto entry = hooked<PFN_DrvPaint>(HOOK_PAINT, INDEX_DrvPaint))
    return entry(device_.surface_, &clip.obj, &brush.obj, brush_origin, mix);
  return engine().paint(clip, brush, brush_origin, mix);
}

BOOL Device::Output::bit_blt(SURFOBJ* source, SURFOBJ* mask, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect,
                             POINTL* source_point, POINTL* mask_point, Brush* brush, POINTL* brush_origin,
                             ROP4 rop4) {
  if (brush) device_.prepare(*brush);
  if (auto entry = hooked<PFN_DrvBitBlt>(HOOK_BITBLT, INDEX_DrvBitBlt))
    return entry(device_.surface_, source, mask, &clip.obj, xlate, target_rect, source_point, mask_point,
                 brush ? &brush->obj : nullptr, brush_origin, rop4);
  return engine().bit_blt(source, mask, clip, xlate, target_rect, source_point, mask_point, brush, brush_origin,
                          rop4);
}

BOOL Device::Output::copy_bits(SURFOBJ* source, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect,
                               POINTL* source_point) {
  if (auto entry = hooked<PFN_DrvCopyBits>(HOOK_COPYBITS, INDEX_DrvCopyBits))
    return entry(device_.surface_, source, &clip.obj, xlate, target_rect, source_point);
  return engine().copy_bits(source, clip, xlate, target_rect, source_point);
}

BOOL Device::Output::stretch_blt(SURFOBJ* source, SURFOBJ* mask, Clip& clip, XLATEOBJ* xlate,
                                 COLORADJUSTMENT* adjustment, POINTL* halftone_origin, RECTL* target_rect,
                                 RECTL* source_rect, POINTL* mask_point, ULONG mode) {
  if (auto entry = hooked<PFN_DrvStretchBlt>(HOOK_STRETCHBLT, INDEX_DrvStretchBlt))
    return entry(device_.surface_, source, mask, &clip.obj, xlate, adjustment, halftone_origin, target_rect,
                 source_rect, mask_point, mode);
  return engine().stretch_blt(source, mask, clip, xlate, adjustment, halftone_origin, target_rect, source_rect,
                              mask_point, mode);
}

BOOL Device::Output::transparent_blt(SURFOBJ* source, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect,
                                     RECTL* source_rect, ULONG transparent_color) {
  if (auto entry = hooked<PFN_DrvTransparentBlt>(HOOK_TRANSPARENTBLT, INDEX_DrvTransparentBlt))
    return entry(device_.surface_, source, &clip.obj, xlate, target_rect, source_rect, transparent_color, 0);
  return engine().transparent_blt(source, clip, xlate, target_rect, source_rect, transparent_color);
}

BOOL Device::Output::text_out(Text& text, Clip& clip, RECTL* extra, RECTL* opaque_rect, Brush& fore,
                              Brush* opaque, POINTL* brush_origin, MIX mix) {
  device_.prepare(fore);
  if (opaque) device_.prepare(*opaque);
  if (auto entry = hooked<PFN_DrvTextOut>(HOOK_TEXTOUT, INDEX_DrvTextOut)) {
    text.glyph_mode = device_.glyph_mode(*text.font);
    return entry(device_.surface_, &text.obj, &text.font->obj, &clip.obj, extra, opaque_rect, &fore.obj,
                 opaque ? &opaque->obj : nullptr, brush_origin, mix);
  }
  return engine().text_out(text, clip, extra, opaque_rect, fore, opaque, brush_origin, mix);
}

}  // namespace winplat::gdi
