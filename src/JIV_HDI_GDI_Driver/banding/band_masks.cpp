/*
 * Converts a band's 8-bit mask samples into a one-bit-per-pixel mask and rounds clip polygon
 * points to device pixels, both as pure functions.
 */
#include "banding/band_masks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "banding/band_plan.h"

namespace jiv_gdi {

MaskBits BuildMaskBits(const std::uint8_t* samples, std::uint32_t sample_row_bytes, std::uint32_t width,
                       std::uint32_t height, bool bitonal) {
  MaskBits mask;
  const std::uint32_t row_bytes = BandRowBytes(width, 1);
  // Rows are zeroed and padded to 4 bytes: width 10 gives 4-byte rows, and x = 9 sets bit 0x40 of
  // byte 1.
  mask.rows.assign(std::size_t{row_bytes} * height, 0);
  bool any_masked = false;
  bool any_zero = false;
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* in = samples + std::size_t{sample_row_bytes} * y;
    std::uint8_t* out = mask.rows.data() + std::size_t{row_bytes} * y;
    for (std::uint32_t x = 0; x < width; ++x) {
      any_masked |= in[x] == kMaskedSample;
      any_zero |= in[x] == 0;
      if (in[x] != kMaskedSample) out[x / 8] = static_cast<std::uint8_t>(out[x / 8] | (0x80u >> (x % 8)));
    }
  }
  mask.kept = any_masked && (!bitonal || any_zero);
  return mask;
}

std::int32_t ClipCoordinate(float value) {
  // 2.5 gives 3, -2.5 gives -2; NaN gives 0 and out-of-range values clamp to the int32 limits.
  const double rounded = std::floor(static_cast<double>(value) + 0.5);
  constexpr double low = std::numeric_limits<std::int32_t>::min();
  constexpr double high = std::numeric_limits<std::int32_t>::max();
  return std::isnan(rounded) ? 0 : static_cast<std::int32_t>(std::clamp(rounded, low, high));
}

}  // namespace jiv_gdi
