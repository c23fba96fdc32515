#pragma once
// Raster mode hands drawing back to the engine, which draws into the band surface: what every such entry
// does around the engine's own routine.

#include <cstdint>

#include "device/pdev.h"

// A solid coloured pattern copy on a black-and-white page is drawn black; only the outermost call decides,
// the engine's nested calls see the brush already changed.
inline void BlackenForMonochrome(PDEV* pdev, BRUSHOBJ* brush, std::uint32_t rop4) {
  constexpr ULONG kNotSolid = 0xFFFFFFFF;
  constexpr ULONG kWhite = 0xFFFFFF;
  constexpr std::uint32_t kPatternCopy = 0xF0;
  if (pdev->EngineCallDepth != 0 || pdev->DevMode.Color < 2) return;
  if ((rop4 & 0xFF) != kPatternCopy || brush == nullptr || brush->iSolidColor == kNotSolid) return;
  if ((brush->iSolidColor & kWhite) != kWhite) brush->iSolidColor = 0;
}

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
