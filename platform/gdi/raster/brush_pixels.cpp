// Turning the engine's brush records into device values of a target surface.

#include "gdi/raster/brush_pixels.h"

#include "gdi/engine.h"
#include "gdi/raster/palettes.h"

namespace winplat::gdi::raster {
namespace {

// The engine's hatches when a device has none: 8 x 8, one byte a row, most significant bit left.
constexpr BYTE kHatchRows[HS_DDI_MAX][8] = {
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
};

// A locked surface for the time a brush is read.
class LockedSurface {
 public:
  explicit LockedSurface(HSURF handle) : so_(handle ? EngLockSurface(handle) : nullptr) {}
  ~LockedSurface() {
    if (so_) EngUnlockSurface(so_);
  }
  LockedSurface(const LockedSurface&) = delete;
  LockedSurface& operator=(const LockedSurface&) = delete;
  SURFOBJ* get() const { return so_; }

 private:
  SURFOBJ* so_;
};

HSURF hatch_surface_of(const Brush& brush, const SURFOBJ* target) {
  if (brush.pattern) return brush.pattern;
  for (const SURFOBJ* surface : {static_cast<const SURFOBJ*>(brush.target), target}) {
    if (Device* device = surface ? device_of(surface->hdev) : nullptr) return device->hatch_surface(brush.hatch);
  }
  return nullptr;
}

}  // namespace

BrushPixels BrushPixels::solid(ULONG value) {
  BrushPixels pixels;
  pixels.solid_ = value;
  return pixels;
}

std::size_t BrushPixels::index(LONG x, LONG y) const {
  const std::int64_t dx = (static_cast<std::int64_t>(x) - origin_.x) % width_;
  const std::int64_t dy = (static_cast<std::int64_t>(y) - origin_.y) % height_;
  const std::int64_t px = dx < 0 ? dx + width_ : dx;
  const std::int64_t py = dy < 0 ? dy + height_ : dy;
  return static_cast<std::size_t>(py * width_ + px);
}

BrushPixels::Row BrushPixels::row(LONG x, LONG y) const {
  Row row;
  row.solid_ = solid_;
  if (width_ == 0) return row;
  const std::size_t at = index(x, y);
  row.colors_ = colors_.data() + at / static_cast<std::size_t>(width_) * static_cast<std::size_t>(width_);
  row.width_ = width_;
  row.column_ = static_cast<LONG>(at % static_cast<std::size_t>(width_));
  return row;
}

std::optional<BrushPixels> BrushPixels::make(BRUSHOBJ* object, const SURFOBJ* target, const POINTL* origin) {
  if (!object) return std::nullopt;
  Brush* brush = brush_of(object);
  if (object->iSolidColor != 0xFFFFFFFFu) {
    if (!brush || (brush->target && brush->target->iBitmapFormat == target->iBitmapFormat))
      return solid(object->iSolidColor);
    return solid(device_color(*surface_palette(target), brush->rgb));
  }
  if (!brush) return std::nullopt;
  const auto palette = surface_palette(target);
  const ULONG foreground = device_color(*palette, brush->rgb);
  const ULONG background = device_color(*palette, brush->background_rgb);
  BrushPixels pixels;
  if (origin) pixels.origin_ = *origin;
  const bool hatch = brush->hatch < HS_DDI_MAX;
  LockedSurface pattern(hatch ? hatch_surface_of(*brush, target) : brush->pattern);
  if (hatch && !pattern.get()) {
    pixels.width_ = pixels.height_ = 8;
    for (LONG y = 0; y < 8; ++y) {
      for (LONG x = 0; x < 8; ++x) {
        const bool line = kHatchRows[brush->hatch][y] >> (7 - x) & 1;
        pixels.colors_.push_back(line ? foreground : background);
        pixels.background_.push_back(!line);
      }
    }
    return pixels;
  }
  const auto view = pixel_view(pattern.get());
  if (!view) return std::nullopt;
  pixels.width_ = view->width;
  pixels.height_ = view->height;
  const bool monochrome = view->format == BMF_1BPP;
  Xlate* xlate = xlate_of(brush->xlate);
  for (LONG y = 0; y < view->height; ++y) {
    for (LONG x = 0; x < view->width; ++x) {
      const ULONG value = view->get(x, y);
      if (monochrome) {
        const bool in_background = hatch ? value == 0 : value == 1;
        pixels.colors_.push_back(in_background ? background : foreground);
        pixels.background_.push_back(in_background);
      } else if (xlate && xlate->source) {
        pixels.colors_.push_back(device_color(*palette, rgb_color(*xlate->source, value)));
      } else {
        pixels.colors_.push_back(XLATEOBJ_iXlate(brush->xlate, value));
      }
    }
  }
  if (!monochrome) pixels.background_.clear();
  return pixels;
}

}  // namespace winplat::gdi::raster
