#pragma once
// A brush as the device values it paints on one target surface, aligned to a brush origin.
//   Solid: BRUSHOBJ::iSolidColor when the brush was prepared for a surface of the target's format (the
//   driver may have changed it), otherwise the target palette's colour for Brush::rgb.
//   Hatch (Brush::hatch below HS_DDI_MAX): the device's hatch surface, or the engine's own 8 x 8 hatch
//   when the device gave none; set bits are lines in Brush::rgb, clear bits background_rgb.
//   1-bit pattern: as a monochrome pattern brush, clear bits in Brush::rgb, set bits background_rgb.
//   Other patterns: each pixel through Brush::xlate into the target's palette.
// Pixels in background_rgb are the brush's background, where the background mix applies.

#include <optional>
#include <vector>

#include "gdi/raster/pixels.h"

namespace winplat::gdi::raster {

class BrushPixels {
 public:
  // Nothing when the brush cannot be drawn: no brush, a pattern the engine cannot read, or a foreign
  // brush object without a solid colour.
  static std::optional<BrushPixels> make(BRUSHOBJ* brush, const SURFOBJ* target, const POINTL* origin);
  static BrushPixels solid(ULONG value);

  ULONG color(LONG x, LONG y) const { return width_ == 0 ? solid_ : colors_[index(x, y)]; }
  bool background(LONG x, LONG y) const { return !background_.empty() && background_[index(x, y)]; }
  bool has_background() const { return !background_.empty(); }
  bool uniform() const { return width_ == 0; }

  // A row of the brush for walking along it: the colour at x, then at each next x.
  class Row {
   public:
    ULONG color() const { return colors_ ? colors_[column_] : solid_; }
    void next() {
      if (colors_ && ++column_ == width_) column_ = 0;
    }

   private:
    friend class BrushPixels;
    const ULONG* colors_ = nullptr;
    ULONG solid_ = 0;
    LONG width_ = 0;
    LONG column_ = 0;
  };
  Row row(LONG x, LONG y) const;

 private:
  std::size_t index(LONG x, LONG y) const;

  ULONG solid_ = 0;
  LONG width_ = 0;  // 0 for a solid brush
  LONG height_ = 0;
  POINTL origin_{};
  std::vector<ULONG> colors_;
  std::vector<BYTE> background_;  // empty when the brush has no background
};

}  // namespace winplat::gdi::raster
