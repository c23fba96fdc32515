/*
 * Creates a Tahoma font of the given height, weight and character set; width 0 follows the height.
 */
#include "kit/kit_fonts.h"

HFONT MakeTahoma(int height, int weight, BYTE charset) {
  return CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, charset, OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS,
                     PROOF_QUALITY, DEFAULT_PITCH, u"Tahoma");
}
