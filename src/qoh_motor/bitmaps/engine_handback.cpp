// Raster mode: the engine draws the blits into the band surface itself.

#include "bitmaps/engine_handback.h"

namespace {

constexpr ULONG kNotSolid = 0xFFFFFFFF;
constexpr ULONG kWhite = 0xFFFFFF;
constexpr std::uint32_t kPatternCopy = 0xF0;
// Colour adjustment flags the engine knows (CA_NEGATIVE, CA_LOG_FILTER).
constexpr WORD kKnownAdjustmentFlags = 0x3;

}  // namespace

void BlackenForMonochrome(PDEV* pdev, BRUSHOBJ* brush, std::uint32_t rop4) {
  if (pdev->EngineCallDepth != 0 || pdev->DevMode.Color < 2) return;
  if ((rop4 & 0xFF) != kPatternCopy || brush == nullptr || brush->iSolidColor == kNotSolid) return;
  if ((brush->iSolidColor & kWhite) != kWhite) brush->iSolidColor = 0;
}

BOOL StretchBltInBand(PDEV* pdev, SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                      XLATEOBJ* translation, COLORADJUSTMENT* adjustment, POINTL* halftone_origin,
                      RECTL* target_rect, RECTL* source_rect, POINTL* mask_point) {
  if (adjustment == nullptr || adjustment->caFlags > kKnownAdjustmentFlags) adjustment = &pdev->DevMode.ColorAdjustment;
  // Two-colour sources keep their black on white; everything else is stretched colour for colour.
  const ULONG mode = translation != nullptr && translation->cEntries == 2 ? BLACKONWHITE : COLORONCOLOR;
  return CallEngineInBand(pdev, halftone_origin, [&](POINTL* origin) {
    return EngStretchBlt(target, source, mask, clip, translation, adjustment, origin, target_rect, source_rect,
                         mask_point, mode);
  });
}
