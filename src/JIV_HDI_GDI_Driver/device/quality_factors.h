#pragma once
// The image quality factors the printer driver gives through its private escapes: how many device pixels
// one image sample covers at least and at most for raster images, and for OLE objects. A factor of 0 means
// that images of that kind are not drawn.

#include <cstdint>

#include "gdi/wingdi.h"

namespace jiv_gdi {

struct QualityFactors {
  std::int32_t raster_lower = 0;
  std::int32_t raster_upper = 0;
  std::int32_t ole = 0;
  friend bool operator==(const QualityFactors&, const QualityFactors&) = default;
};

// Asks the driver of `printer_dc`. Where the host chooses the quality, its raster-image and OLE quality
// levels (1 to 6; anything else: not set) pick the factors; a driver without the newer escapes falls back
// to fixed factors or to built-in tables.
QualityFactors QueryQualityFactors(HDC printer_dc, int raster_level, int ole_level);

}  // namespace jiv_gdi
