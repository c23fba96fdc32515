#pragma once
// How a band goes onto the drawing DC, from its format, whether it is stretched, whether the image needs a
// mask and whether the band kept mask bits.

namespace jiv_gdi {

enum class BandBlit {
  kSetDIBitsToDevice,         // same size, no mask
  kStretchDIBits,             // stretched, no mask: a plain copy
  kPlgBltWithMask,            // the band through its mask bits (stretched, or same size but not bitonal)
  kStretchBltAnd,             // stretched with a mask but no mask bits: ANDed onto the page
  kBitBltAnd,                 // same size, a mask but no mask bits: ANDed onto the page
  kMaskPaintThenBandAnd,      // same size bitonal band with mask bits: mask ORed, then the band ANDed
  kInvertedPaintThenBandAnd,  // same size bitonal band in a colour, no mask bits: its inverse ORed, then ANDed
};

struct BandBlitCase {
  int format = 0;
  bool stretched = false;
  bool needs_mask = false;
  bool mask_bits = false;
  bool black = true;  // the colour of a bitonal image
};

BandBlit ChooseBandBlit(const BandBlitCase& band);

}  // namespace jiv_gdi
