#pragma once
// Puts one band bitmap on the drawing DC, stretched to its destination where the sizes differ and through
// its transparency mask where the image needs one (banding/blit_choice.h says which calls).

#include <array>
#include <cstdint>

#include "banding/band_masks.h"
#include "banding/blit_choice.h"
#include "cad/ht_error.h"
#include "gdi/wingdi.h"

namespace jiv_gdi {

struct BandBitmap {
  int format = 0;
  std::uint32_t width = 1;  // samples
  std::uint32_t height = 1;
  const std::uint8_t* rows = nullptr;      // top row first, rows of BandRowBytes(width, bits per pixel)
  const std::uint8_t* palette = nullptr;   // palette format: 256 entries of red, green, blue
  COLORREF color = RGB(0, 0, 0);           // bitonal format: the colour of set bits (clear bits are white)
};

struct BandDestination {
  int x = 0;  // DC coordinates of the top-left corner
  int y = 0;
  int width = 1;
  int height = 1;
};

// Draws the band; `mask` is null when the image needs no mask. A GDI call that fails is reported to `errors`
// and thrown (banding/raster_errors.h). Answers the way the band was put.
BandBlit PutBand(HDC dc, const BandDestination& destination, const BandBitmap& band, const MaskBits* mask,
                 HT_Error_Handler* errors);

}  // namespace jiv_gdi
