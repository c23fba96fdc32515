#pragma once
// Where drawing calls go: a device (its driver's hooked entries, else the engine), the engine alone on a
// surface, or a page recording. The calls carry engine records; coordinates are those of the canvas's surface
// except brush and halftone origins, which stay page-relative while a page is played band by band.

#include "gdi/engine_objects.h"

namespace winplat::gdi {

class WINPLAT_VISIBLE Canvas {
 public:
  virtual ~Canvas() = default;

  virtual BOOL stroke_path(Path& path, Clip& clip, Xform* xform, Brush& brush, POINTL* brush_origin, LINEATTRS& line,
                           MIX mix) = 0;
  virtual BOOL fill_path(Path& path, Clip& clip, Brush& brush, POINTL* brush_origin, MIX mix, FLONG options) = 0;
  virtual BOOL stroke_and_fill_path(Path& path, Clip& clip, Xform* xform, Brush& stroke, LINEATTRS& line, Brush& fill,
                                    POINTL* brush_origin, MIX mix, FLONG options) = 0;
  virtual BOOL paint(Clip& clip, Brush& brush, POINTL* brush_origin, MIX mix) = 0;
  virtual BOOL bit_blt(SURFOBJ* source, SURFOBJ* mask, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect,
                       POINTL* source_point, POINTL* mask_point, Brush* brush, POINTL* brush_origin, ROP4 rop4) = 0;
  virtual BOOL copy_bits(SURFOBJ* source, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect, POINTL* source_point) = 0;
  virtual BOOL stretch_blt(SURFOBJ* source, SURFOBJ* mask, Clip& clip, XLATEOBJ* xlate, COLORADJUSTMENT* adjustment,
                           POINTL* halftone_origin, RECTL* target_rect, RECTL* source_rect, POINTL* mask_point,
                           ULONG mode) = 0;
  virtual BOOL transparent_blt(SURFOBJ* source, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect, RECTL* source_rect,
                               ULONG transparent_color) = 0;
  // `extra` is an array of rectangles ended by one of all zeros, or null.
  virtual BOOL text_out(Text& text, Clip& clip, RECTL* extra, RECTL* opaque_rect, Brush& fore, Brush* opaque,
                        POINTL* brush_origin, MIX mix) = 0;
};

// The part of the page a band surface holds: its origin on the page and its size.
struct Band {
  POINTL origin{0, 0};
  SIZEL size{0, 0};
};

// The engine's own drawing (the Eng* calls) onto one surface that holds the band at `band_origin` of the page.
// Brush and halftone origins arrive page-relative and are moved onto the surface, so patterns stay aligned
// to the page whichever band is drawn.
class WINPLAT_VISIBLE EngineCanvas final : public Canvas {
 public:
  explicit EngineCanvas(SURFOBJ* target, POINTL band_origin = {0, 0}) : target_(target), origin_(band_origin) {}

  BOOL stroke_path(Path& path, Clip& clip, Xform* xform, Brush& brush, POINTL* brush_origin, LINEATTRS& line,
                   MIX mix) override;
  BOOL fill_path(Path& path, Clip& clip, Brush& brush, POINTL* brush_origin, MIX mix, FLONG options) override;
  BOOL stroke_and_fill_path(Path& path, Clip& clip, Xform* xform, Brush& stroke, LINEATTRS& line, Brush& fill,
                            POINTL* brush_origin, MIX mix, FLONG options) override;
  BOOL paint(Clip& clip, Brush& brush, POINTL* brush_origin, MIX mix) override;
  BOOL bit_blt(SURFOBJ* source, SURFOBJ* mask, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect, POINTL* source_point,
               POINTL* mask_point, Brush* brush, POINTL* brush_origin, ROP4 rop4) override;
  BOOL copy_bits(SURFOBJ* source, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect, POINTL* source_point) override;
  BOOL stretch_blt(SURFOBJ* source, SURFOBJ* mask, Clip& clip, XLATEOBJ* xlate, COLORADJUSTMENT* adjustment,
                   POINTL* halftone_origin, RECTL* target_rect, RECTL* source_rect, POINTL* mask_point,
                   ULONG mode) override;
  BOOL transparent_blt(SURFOBJ* source, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect, RECTL* source_rect,
                       ULONG transparent_color) override;
  BOOL text_out(Text& text, Clip& clip, RECTL* extra, RECTL* opaque_rect, Brush& fore, Brush* opaque,
                POINTL* brush_origin, MIX mix) override;

 private:
  // A page-relative origin on the surface; null stays null on a surface that holds the whole page.
  POINTL* on_surface(POINTL* page_point, POINTL& storage) const;
  // A brush prepared for another surface (a recorded page played after its device) is the engine's alone here.
  BRUSHOBJ* own(Brush& brush) const;
  BRUSHOBJ* own(Brush* brush) const { return brush ? own(*brush) : nullptr; }

  SURFOBJ* target_;
  POINTL origin_;
};

}  // namespace winplat::gdi
