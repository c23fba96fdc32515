/*
 * Maps a band's case to a GDI blit: without a mask a plain copy or stretch; with one, kept mask
 * bits or stretching decide the masked or ANDed path.
 */
#include "banding/blit_choice.h"

#include "banding/band_plan.h"

namespace jiv_gdi {

BandBlit ChooseBandBlit(const BandBlitCase& band) {
  const bool bitonal = band.format == kBitonalFormat;
  if (!band.needs_mask) return band.stretched ? BandBlit::kStretchDIBits : BandBlit::kSetDIBitsToDevice;
  if (band.stretched) return band.mask_bits ? BandBlit::kPlgBltWithMask : BandBlit::kStretchBltAnd;
  if (band.mask_bits) return bitonal ? BandBlit::kMaskPaintThenBandAnd : BandBlit::kPlgBltWithMask;
  return !bitonal || band.black ? BandBlit::kBitBltAnd : BandBlit::kInvertedPaintThenBandAnd;
}

}  // namespace jiv_gdi
