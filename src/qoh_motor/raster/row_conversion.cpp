// One row of engine pixels into the printer's order (red first) and depth (24-bit colour or 8-bit grey).

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "raster/colour_conversion.h"

namespace {

#if defined(__SSE2__)
// Byte selections of a 48-byte block (16 pixels, three registers): positions whose byte comes from two
// places on (blue takes red), from two places back (red takes blue), or stays (green).
struct SwapMasks {
  __m128i from_ahead[3], from_behind[3], kept[3];
};

SwapMasks MakeSwapMasks() {
  SwapMasks masks{};
  for (int r = 0; r < 3; ++r) {
    alignas(16) std::uint8_t ahead[16], behind[16], kept[16];
    for (int j = 0; j < 16; ++j) {
      const int position = (16 * r + j) % 3;
      ahead[j] = position == 0 ? 0xFF : 0;
      behind[j] = position == 2 ? 0xFF : 0;
      kept[j] = position == 1 ? 0xFF : 0;
    }
    masks.from_ahead[r] = _mm_load_si128(reinterpret_cast<const __m128i*>(ahead));
    masks.from_behind[r] = _mm_load_si128(reinterpret_cast<const __m128i*>(behind));
    masks.kept[r] = _mm_load_si128(reinterpret_cast<const __m128i*>(kept));
  }
  return masks;
}

inline __m128i Select(const SwapMasks& m, int r, __m128i x, __m128i ahead, __m128i behind) {
  return _mm_or_si128(_mm_and_si128(x, m.kept[r]),
                      _mm_or_si128(_mm_and_si128(ahead, m.from_ahead[r]), _mm_and_si128(behind, m.from_behind[r])));
}
#endif

// Blue and red exchanged: the hot path of every colour band, sixteen pixels per step where the machine
// has 16-byte registers. A 48-byte block holds whole pixels, so blocks never reach into each other.
void SwapRedBlue(const std::uint8_t* source, std::int32_t count, std::uint8_t* destination) {
  std::int32_t i = 0;
#if defined(__SSE2__)
  static const SwapMasks masks = MakeSwapMasks();
  for (; i + 16 <= count; i += 16, source += 48, destination += 48) {
    const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
    const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 16));
    const __m128i x2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 32));
    const __m128i ahead0 = _mm_or_si128(_mm_srli_si128(x0, 2), _mm_slli_si128(x1, 14));
    const __m128i ahead1 = _mm_or_si128(_mm_srli_si128(x1, 2), _mm_slli_si128(x2, 14));
    const __m128i ahead2 = _mm_srli_si128(x2, 2);
    const __m128i behind0 = _mm_slli_si128(x0, 2);
    const __m128i behind1 = _mm_or_si128(_mm_slli_si128(x1, 2), _mm_srli_si128(x0, 14));
    const __m128i behind2 = _mm_or_si128(_mm_slli_si128(x2, 2), _mm_srli_si128(x1, 14));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination), Select(masks, 0, x0, ahead0, behind0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 16), Select(masks, 1, x1, ahead1, behind1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 32), Select(masks, 2, x2, ahead2, behind2));
  }
#endif
  for (; i < count; ++i, source += 3, destination += 3) {
    const std::uint8_t blue = source[0];
    destination[1] = source[1];
    destination[0] = source[2];
    destination[2] = blue;
  }
}

}  // namespace

void ConvertRasterRow(const PDEV* pdev, const std::uint8_t* source, std::int32_t count, std::uint8_t* destination,
                      std::uint8_t background, std::uint32_t options) {
  if (count <= 0) return;
  if (options == 0) {
    if (source != destination) std::memmove(destination, source, static_cast<std::size_t>(count) * 3);
    return;
  }
  if (options == kConvertSwap) {
    SwapRedBlue(source, count, destination);
    return;
  }
  const bool adjust = (options & kConvertAdjust) != 0;
  const bool background_to_white = adjust && (options & kConvertBackgroundToWhite) != 0;
  const bool grey = (options & kConvertGrey) != 0;
  const std::uint32_t background_pixel = background * 0x010101u;
  // The source pixel is kept aside before the result is written: in place, the result overwrites it.
  std::uint32_t previous = 0;
  std::uint8_t result[3] = {};
  for (std::int32_t i = 0; i < count; ++i, source += 3) {
    const std::uint32_t pixel = source[0] | source[1] << 8 | source[2] << 16;
    if (i == 0 || pixel != previous) {
      previous = pixel;
      result[0] = source[0];
      result[1] = source[1];
      result[2] = source[2];
      if (background_to_white && pixel == background_pixel) {
        result[0] = result[1] = result[2] = 255;
      } else if (adjust) {
        ApplyColourAdjustments(result, pdev);
      }
    }
    if (grey) {
      *destination++ = GreyValue(result[2], result[1], result[0]);
    } else {
      destination[0] = result[2];
      destination[1] = result[1];
      destination[2] = result[0];
      destination += 3;
    }
  }
}
