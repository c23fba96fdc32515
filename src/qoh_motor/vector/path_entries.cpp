// The engine's three path entries. Raster mode hands them back to the engine, which draws into the band;
// vector mode writes HP-GL/2 or declines so that the engine breaks the drawing down.

#include "device/engine_calls.h"
#include "fills/fills.h"
#include "vector/path_output.h"
#include "vector/raster_operations.h"

namespace {

constexpr ULONG kPatternBrush = 0xFFFFFFFF;  // iSolidColor of a brush that is not a solid colour

bool IsSolid(const BRUSHOBJ* brush) { return brush != nullptr && brush->iSolidColor != kPatternBrush; }

}  // namespace

BOOL DrvStrokePath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform, BRUSHOBJ* brush,
                   POINTL* brush_origin, LINEATTRS* line, MIX mix) {
  PDEV* pdev = ValidatePdev(surface);
  if (pdev == nullptr) return FALSE;
  const std::uint32_t rop = MixToRop4(mix);
  if (IsRasterMode(*pdev)) {
    BlackenForMonochrome(pdev, brush, rop);
    return CallEngineInBand(pdev, brush_origin, [&](POINTL* origin) {
      return EngStrokePath(surface, path, clip, transform, brush, origin, line, mix);
    });
  }
  if (!IsSolid(brush)) return FALSE;
  if (OutputPath(pdev, nullptr, clip, path, brush_origin, nullptr, brush, rop, line, transform, kPathStroke) != 0) {
    return TRUE;
  }
  return StrokeClippedPath(pdev, surface, clip, path, brush_origin, brush, rop, line, transform) != 0 ? TRUE : FALSE;
}

BOOL DrvFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* brush_origin, MIX mix,
                 FLONG options) {
  PDEV* pdev = ValidatePdev(surface);
  if (pdev == nullptr) return FALSE;
  const std::uint32_t rop = MixToRop4(mix);
  if (IsRasterMode(*pdev)) {
    BlackenForMonochrome(pdev, brush, rop);
    return CallEngineInBand(pdev, brush_origin, [&](POINTL* origin) {
      return EngFillPath(surface, path, clip, brush, origin, mix, options);
    });
  }
  std::uint32_t colour = 0;
  if (GetBrushColour(pdev, brush, &colour, nullptr, rop) != 1) return FALSE;
  const std::uint32_t path_mode = kPathFill | ((options & FP_WINDINGMODE) != 0 ? kPathWinding : 0);
  return OutputPath(pdev, nullptr, clip, path, brush_origin, brush, nullptr, rop, nullptr, nullptr, path_mode) != 0
             ? TRUE
             : FALSE;
}

BOOL DrvStrokeAndFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform,
                          BRUSHOBJ* stroke_brush, LINEATTRS* line, BRUSHOBJ* fill_brush, POINTL* brush_origin,
                          MIX mix, FLONG options) {
  PDEV* pdev = ValidatePdev(surface);
  if (pdev == nullptr) return FALSE;
  const std::uint32_t rop = MixToRop4(mix);
  if (IsRasterMode(*pdev)) {
    BlackenForMonochrome(pdev, stroke_brush, rop);
    return CallEngineInBand(pdev, brush_origin, [&](POINTL* origin) {
      return EngStrokeAndFillPath(surface, path, clip, transform, stroke_brush, line, fill_brush, origin, mix,
                                  options);
    });
  }
  std::uint32_t colour = 0;
  if (!IsSolid(stroke_brush) || GetBrushColour(pdev, fill_brush, &colour, nullptr, rop) != 1) return FALSE;
  const std::uint32_t path_mode =
      kPathFill | kPathStroke | ((options & FP_WINDINGMODE) != 0 ? kPathWinding : 0);
  return OutputPath(pdev, nullptr, clip, path, brush_origin, fill_brush, stroke_brush, rop, line, transform,
                    path_mode) != 0
             ? TRUE
             : FALSE;
}
