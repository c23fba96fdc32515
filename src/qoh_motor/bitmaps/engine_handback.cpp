// Raster mode: the engine draws the blits into the band surface itself.

#include "bitmaps/engine_handback.h"

namespace {

// Colour adjustment flags the engine knows (CA_NEGATIVE, CA_LOG_FILTER).
constexpr WORD kKnownAdjustmentFlags = 0x3;

}  // namespace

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
