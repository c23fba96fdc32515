#pragma once
// Shared steps of the path and rectangle writers: HP-GL/2 polygon mode and the solid line type.

#include <cstdint>

#include "device/pdev.h"

// LineTypeState values; anything else means unknown (after the line defaults).
inline constexpr std::uint16_t kLineTypeSolid = 0;
inline constexpr std::uint16_t kLineTypeUser = 1;

// "LT" unless solid lines are already selected.
void SelectSolidLines(PDEV* pdev);

// "PM0": the points that follow go into the plotter's polygon buffer.
void BeginPolygon(PDEV* pdev);
// "PM1": the sub-polygon ends, the next begins; the pen is then taken to be at `start`.
void NextSubPolygon(PDEV* pdev, const POINTL& start);
// "PM2", solid edges and fill lines, then the fill (and edge) of the buffer; the pen is then at `start`.
void FinishPolygon(PDEV* pdev, const POINTL& start, const POINTL* brush_origin, BRUSHOBJ* fill,
                   BRUSHOBJ* stroke, std::uint32_t rop, const LINEATTRS* line, XFORMOBJ* transform,
                   std::uint32_t path_mode);
