#pragma once
// A bitmap of the application as an engine bitmap the driver can read, with the translation of its
// colours into the device's palette. Both live as long as this record.

#include <memory>

#include "gdi/dc/device_context.h"

namespace winplat::gdi::dc {

class BitmapSurface {
 public:
  // `mono` gives the colours of a 1-bit device bitmap's two indices (0x00BBGGRR); others use their table.
  BitmapSurface(const BitmapObject& bitmap, HPALETTE device_palette, const COLORREF* mono);
  ~BitmapSurface();
  BitmapSurface(const BitmapSurface&) = delete;
  BitmapSurface& operator=(const BitmapSurface&) = delete;

  bool valid() const { return surface_ != nullptr; }
  HSURF handle() const { return surface_; }
  SURFOBJ* object() const { return object_; }
  XLATEOBJ* xlate() const { return xlate_ ? &xlate_->obj : nullptr; }

 private:
  HSURF surface_ = nullptr;
  SURFOBJ* object_ = nullptr;
  HPALETTE palette_ = nullptr;
  std::unique_ptr<Xlate> xlate_;
};

}  // namespace winplat::gdi::dc
