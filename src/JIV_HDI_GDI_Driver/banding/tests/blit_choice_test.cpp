// The blit of each kind of band.

#include "banding/blit_choice.h"

#include <gtest/gtest.h>

#include "banding/band_plan.h"

namespace jiv_gdi {
namespace {

// Without a mask, a band is put with SetDIBitsToDevice at the same size and with StretchDIBits
// when stretched. With mask bits, a band goes through PlgBlt with the mask, except a same-size
// bitonal band whose last field is false, which paints the mask and then ANDs the band. Without
// mask bits, a band is ANDed through StretchBlt or BitBlt, except a same-size bitonal band whose
// last field is false, which paints inverted first.
TEST(BlitChoice, EachBandKindHasItsBlit) {
  struct Case {
    const char* name;
    BandBlitCase band;
    BandBlit blit;
  } cases[] = {
      {"same size, no mask", {kPaletteFormat, false, false, false, true}, BandBlit::kSetDIBitsToDevice},
      {"stretched, no mask", {kTrueColor24Format, true, false, false, true}, BandBlit::kStretchDIBits},
      {"stretched with mask bits", {kPaletteFormat, true, true, true, true}, BandBlit::kPlgBltWithMask},
      {"stretched bitonal with mask bits", {kBitonalFormat, true, true, true, false}, BandBlit::kPlgBltWithMask},
      {"stretched, mask without bits", {kPaletteFormat, true, true, false, true}, BandBlit::kStretchBltAnd},
      {"same size with mask bits", {kPaletteFormat, false, true, true, true}, BandBlit::kPlgBltWithMask},
      {"same size bitonal with mask bits", {kBitonalFormat, false, true, true, false},
       BandBlit::kMaskPaintThenBandAnd},
      {"same size, mask without bits", {kTrueColor24Format, false, true, false, false}, BandBlit::kBitBltAnd},
      {"same size black bitonal, mask without bits", {kBitonalFormat, false, true, false, true}, BandBlit::kBitBltAnd},
      {"same size coloured bitonal, mask without bits", {kBitonalFormat, false, true, false, false},
       BandBlit::kInvertedPaintThenBandAnd},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseBandBlit(c.band), c.blit) << c.name;
}

}  // namespace
}  // namespace jiv_gdi
