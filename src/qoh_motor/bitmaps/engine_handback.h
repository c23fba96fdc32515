#pragma once
// Raster mode: the blit and paint entries go back to the engine, which draws into the band.

#include <cstdint>

#include "device/pdev.h"

// A solid coloured pattern copy on a black-and-white page is drawn black; only the outermost call decides.
void BlackenForMonochrome(PDEV* pdev, BRUSHOBJ* brush, std::uint32_t rop4);

// Runs `call` with the origin moved into the current band (outermost call only; a missing origin is (0, 0)),
// counting the nesting so that the engine's calls back into the driver are recognised.
template <typename EngineCall>
BOOL CallEngineInBand(PDEV* pdev, const POINTL* origin, EngineCall call) {
  POINTL moved = origin != nullptr ? *origin : POINTL{0, 0};
  if (pdev->EngineCallDepth == 0) {
    moved.x -= pdev->BandOriginX;
    moved.y -= pdev->BandOriginY;
  }
  ++pdev->EngineCallDepth;
  const BOOL drawn = call(&moved);
  --pdev->EngineCallDepth;
  return drawn;
}

BOOL StretchBltInBand(PDEV* pdev, SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                      XLATEOBJ* translation, COLORADJUSTMENT* adjustment, POINTL* halftone_origin,
                      RECTL* target_rect, RECTL* source_rect, POINTL* mask_point);
