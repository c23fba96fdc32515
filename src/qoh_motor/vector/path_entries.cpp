// The engine's three path entries. Raster mode hands them back to the engine, which draws into the band;
// vector mode writes HP-GL/2 or declines so that the engine breaks the drawing down.

#include "fills/fills.h"
#include "vector/path_output.h"
#include "vector/raster_operations.h"

namespace {

constexpr ULONG kPatternBrush = 0xFFFFFFFF;  // iSolidColor of a brush that is not a solid colour
constexpr ULONG kWhite = 0xFFFFFF;

bool IsSolid(const BRUSHOBJ* brush) { return brush != nullptr && brush->iSolidColor != kPatternBrush; }

// Black-and-white printing draws coloured pattern-copy strokes black, as the vector output's pens do; only
// the outermost call decides, the engine's nested calls see the brush already changed.
void BlackenForMonochrome(PDEV* pdev, BRUSHOBJ* brush, std::uint32_t rop) {
  if (pdev->EngineCallDepth != 0 || pdev->DevMode.Color < 2) return;
  if (ForegroundRop(rop) != kRopPatternCopy || !IsSolid(brush)) return;
  if ((brush->iSolidColor & kWhite) != kWhite) brush->iSolidColor = 0;
}

// Calls the engine's own routine with the brush origin moved into the band, counting the nesting so that
// the band origin is subtracted once however often the engine calls back.
template <typename EngineCall>
BOOL CallEngine(PDEV* pdev, const POINTL* brush_origin, EngineCall call) {
  POINTL origin = brush_origin != nullptr ? *brush_origin : POINTL{0, 0};
  if (pdev->EngineCallDepth == 0) {
    origin.x -= pdev->BandOriginX;
    origin.y -= pdev->BandOriginY;
  }
  ++pdev->EngineCallDepth;
  const BOOL drawn = call(&origin);
  --pdev->EngineCallDepth;
  return drawn;
}

}  // namespace

BOOL DrvStrokePath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform, BRUSHOBJ* brush,
                   POINTL* brush_origin, LINEATTRS* line, MIX mix) {
  PDEV* pdev = ValidatePdev(surface);
  if (pdev == nullptr) return FALSE;
  const std::uint32_t rop = MixToRop4(mix);
  if (IsRasterMode(*pdev)) {
    BlackenForMonochrome(pdev, brush, rop);
    return CallEngine(pdev, brush_origin, [&](POINTL* origin) {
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
    return CallEngine(pdev, brush_origin, [&](POINTL* origin) {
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
    return CallEngine(pdev, brush_origin, [&](POINTL* origin) {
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
