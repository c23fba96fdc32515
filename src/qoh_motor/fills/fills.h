#pragma once
// Brushes as HP-GL/2 fills: realized brushes, solid fills, hatches, raster fill patterns with their cache on
// the plotter, the pen table, and the hatch surfaces the driver gives the engine.

#include <cstdint>

#include "device/pdev.h"

// PathMode bits.
inline constexpr std::uint32_t kPathWinding = 0x1;
inline constexpr std::uint32_t kPathStroke = 0x2;
inline constexpr std::uint32_t kPathFill = 0x4;

struct RealizedBrush;

BOOL DrvRealizeBrush(BRUSHOBJ* brush, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ* mask, XLATEOBJ* translation,
                     ULONG hatch);

// 1 usable, 0 no realized brush can be had, -1 a realized brush that is neither a hatch nor a drawable
// pattern. `rop` is the raster-operation pair: foreground in the low byte, background in the next.
int GetBrushColour(PDEV* pdev, BRUSHOBJ* brush, std::uint32_t* colour, RealizedBrush** realized,
                   std::uint32_t rop);
// Fills the shape in the plotter's polygon buffer, or with `rectangle` a rectangle of that size at the pen.
int FillPolygon(PDEV* pdev, const POINTL* brush_origin, BRUSHOBJ* fill, BRUSHOBJ* stroke, std::uint32_t rop,
                const LINEATTRS* line, XFORMOBJ* transform, const SIZEL* rectangle, std::uint32_t path_mode);
int DefineFillPattern(PDEV* pdev, RealizedBrush* brush);  // the "RF" index selected, 0 for a solid fill
void SetBrushOrigin(PDEV* pdev, const POINTL* origin);
// Pen 1..255 for a device colour (blue in the low byte), 0 without a pen table.
int FindPenForColour(PDEV* pdev, std::uint32_t colour, bool grey);
int InitPenPalette(PDEV* pdev);  // 0 when the table cannot be allocated
void ResetPatternCache(PDEV* pdev);
int LookupPatternCache(PDEV* pdev, std::uint16_t pattern_id);  // negated when the slot must be defined
BOOL CreateHatchSurfaces(PDEV* pdev, ULONG count, HSURF* surfaces);
void DeleteHatchSurfaces(PDEV* pdev);
