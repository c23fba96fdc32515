#pragma once
// Transparency masks of a band and the clip polygon's points. The image answers a mask band as 8-bit
// samples; the mask bitmap has one bit per pixel, most significant bit first, cleared where the sample is 4
// (nothing to draw there) and set elsewhere.

#include <cstdint>
#include <vector>

namespace jiv_gdi {

inline constexpr std::uint8_t kMaskedSample = 4;

struct MaskBits {
  std::vector<std::uint8_t> rows;  // `height` rows of BandRowBytes(width, 1) bytes
  bool kept = false;               // false: the band is drawn without mask bits
};

// Builds the mask of a band of `width` x `height` samples from rows of `sample_row_bytes` bytes. The bits
// are kept when some sample is 4 and, for a bitonal band, some sample is 0 too.
MaskBits BuildMaskBits(const std::uint8_t* samples, std::uint32_t sample_row_bytes, std::uint32_t width,
                       std::uint32_t height, bool bitonal);

// A clip polygon coordinate in whole device pixels, halves rounded up.
std::int32_t ClipCoordinate(float value);

}  // namespace jiv_gdi
