#pragma once
// The engine records of one drawing call, made from a device context's state: where it draws (the printer's
// device, or the engine on the bitmap of a memory context), the clip (its clip region within the surface),
// the brushes of the pen and the brush, the line attributes with the world-to-device transform, the brush
// origin and the mix. They live as long as the call.

#include <memory>
#include <vector>

#include "gdi/banding/canvas.h"
#include "gdi/dc/bitmap_surface.h"
#include "gdi/dc/device_context.h"

namespace winplat::gdi::dc {

class DrawRecords {
 public:
  // `dc` draws pixels: a printer's context while printing, or a memory context.
  explicit DrawRecords(DeviceContext& dc);
  DrawRecords(const DrawRecords&) = delete;
  DrawRecords& operator=(const DrawRecords&) = delete;

  // Clips to the visible part of the surface; false when nothing of `bounds` (device pixels) is visible.
  bool clip_to(const RECTL& bounds);
  // The pen's brush and line attributes, or null for PS_NULL.
  Brush* stroke();
  // The selected brush, or null for BS_NULL.
  Brush* fill();
  // A solid brush of a colour (a PALETTEINDEX colour through the selected palette).
  Brush* solid(COLORREF color);
  LINEATTRS& line() { return line_; }
  Xform* xform() { return geometric_ ? &xform_ : nullptr; }
  POINTL* brush_origin() { return &brush_origin_; }
  // The DC's raster operation; the background part is left alone where a hatch shows through in TRANSPARENT mode.
  MIX mix() const;
  FLONG fill_options() const;
  Clip& clip() { return clip_; }
  Canvas& canvas() { return dc_.device ? static_cast<Canvas&>(*dc_.device) : *bitmap_canvas_; }
  // The palette of the surface drawn on, and its bitmap format.
  HPALETTE target_palette() const { return target_palette_; }
  ULONG target_format() const;

 private:
  Brush* brush_from(const BrushObject& object);
  Brush* keep(std::unique_ptr<Brush> brush);
  void make_line(const PenObject& pen);

  DeviceContext& dc_;
  std::unique_ptr<BitmapSurface> bitmap_;  // a memory context's bitmap, drawn on in place
  std::unique_ptr<EngineCanvas> bitmap_canvas_;
  HPALETTE target_palette_ = nullptr;
  Clip clip_;
  std::vector<std::unique_ptr<Brush>> brushes_;
  std::vector<std::unique_ptr<BitmapSurface>> patterns_;
  std::vector<HSURF> hatches_;
  HPALETTE mono_palette_ = nullptr;
  std::vector<std::unique_ptr<Xlate>> xlates_;
  LINEATTRS line_{};
  std::vector<FLOAT_LONG> style_;
  bool geometric_ = false;
  Xform xform_;
  POINTL brush_origin_{};

 public:
  ~DrawRecords();
};

}  // namespace winplat::gdi::dc
