#pragma once
// An application bitmap as an engine bitmap over the bitmap's own rows, so that the engine reads them for
// a blit or a pattern and draws straight into them when the bitmap is selected into a memory device
// context (a DIB section's application sees the pixels at once). The surface carries the bitmap's colours
// as its palette, and the translation of those colours into a target's palette. Both live as long as this
// record; the bitmap must outlive it.

#include <memory>

#include "gdi/dc/device_context.h"

namespace winplat::gdi::dc {

class BitmapSurface {
 public:
  // `mono` gives the colours of a monochrome device bitmap's two indices (0x00BBGGRR); others use their
  // table. Without a target palette there is no translation.
  BitmapSurface(const BitmapObject& bitmap, HPALETTE target_palette, const COLORREF* mono);
  ~BitmapSurface();
  BitmapSurface(const BitmapSurface&) = delete;
  BitmapSurface& operator=(const BitmapSurface&) = delete;

  bool valid() const { return surface_ != nullptr; }
  HSURF handle() const { return surface_; }
  SURFOBJ* object() const { return object_; }
  HPALETTE palette() const { return palette_; }
  XLATEOBJ* xlate() const { return xlate_ ? &xlate_->obj : nullptr; }

 private:
  HSURF surface_ = nullptr;
  SURFOBJ* object_ = nullptr;
  HPALETTE palette_ = nullptr;
  std::unique_ptr<Xlate> xlate_;
};

// A 1-bit device bitmap (CreateBitmap, CreateCompatibleBitmap of a monochrome context): its bits take a
// context's text and background colours when it meets colour, as Windows does; a 1-bit DIB keeps its table.
bool is_monochrome_device_bitmap(const BitmapObject& bitmap);

}  // namespace winplat::gdi::dc
