#pragma once
// Set operations on regions held as rectangles, and polygon coverage by pixel centres.

#include <vector>

#include "gdi/dc/device_context.h"

namespace winplat::gdi::dc {

// The region `a` op `b` (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF), banded.
std::vector<RECTL> combine_regions(const std::vector<RECTL>& a, const std::vector<RECTL>& b, int mode);
// The pixels whose centres lie inside the polygons (ALTERNATE or WINDING), banded.
std::vector<RECTL> polygon_region(const std::vector<std::vector<POINTL>>& polygons, int fill_mode);
// NULLREGION, SIMPLEREGION or COMPLEXREGION.
int region_kind(const std::vector<RECTL>& rects);

}  // namespace winplat::gdi::dc
