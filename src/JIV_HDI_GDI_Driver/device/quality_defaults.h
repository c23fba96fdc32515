#pragma once
// Who chooses the image quality, and the default quality levels: the host's levels apply when the driver
// says so (or is an older driver without a quality table), with the driver's default levels (4 and 6 for
// an older driver); otherwise the driver defines the quality and the levels are 0.

#include "gdi/wingdi.h"

namespace jiv_gdi {

struct QualityDefaults {
  bool host_levels = false;
  int raster_level = 0;
  int ole_level = 0;
  friend bool operator==(const QualityDefaults&, const QualityDefaults&) = default;
};

QualityDefaults AskQualityDefaults(HDC printer_dc);

}  // namespace jiv_gdi
