#pragma once
// Logical to device coordinates: the window and viewport of a device context's mapping mode.

#include "gdi/dc/device_context.h"

namespace winplat::gdi::dc {

// device = logical * scale + offset, per axis.
struct Mapping {
  double scale_x = 1;
  double scale_y = 1;
  double offset_x = 0;
  double offset_y = 0;
};

Mapping mapping_of(const DcState& state);
// A logical point in device pixels (rounded) and in 28.4 device units (clamped to the 28.4 range).
POINTL to_device(const DcState& state, POINT logical);
POINTFIX to_device_fix(const DcState& state, POINT logical);
// A logical rectangle in device pixels, ordered.
RECTL to_device(const DcState& state, const RECT& logical);
// A logical length along x in device pixels (at least 0).
double device_length(const DcState& state, double logical);

}  // namespace winplat::gdi::dc
