// One row of engine pixels into the printer's order (red first) and depth (24-bit colour or 8-bit grey).

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "raster/byte_scans.h"
#include "raster/colour_conversion.h"

namespace {

// Pixels of one step of the conversion: a 48-byte block holds whole pixels.
constexpr std::int32_t kBlockPixels = 16;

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
  for (; i + kBlockPixels <= count; i += kBlockPixels, source += 48, destination += 48) {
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

// The 16 pixels at p are one colour: each of their bytes equals the byte three places on.
inline bool IsUniformBlock(const std::uint8_t* p) {
  std::uint64_t differing = 0;
  for (int k = 0; k < 40; k += 8) differing |= row_scans::Load64(p + k) ^ row_scans::Load64(p + k + 3);
  differing |= row_scans::Load64(p + 37) ^ row_scans::Load64(p + 40);
  return differing == 0;
}

// The channel tables of the adjustment this thread used last, kept while rows come with the same one (a job's
// rows do; each row helper keeps its own); null when the adjustment mixes the channels.
const ChannelTables* TablesFor(const COLORADJUSTMENT& adjustment) {
  struct Remembered {
    bool made;
    bool separable;
    COLORADJUSTMENT adjustment;
    ChannelTables tables;
  };
  thread_local Remembered remembered{};
  if (!remembered.made || std::memcmp(&remembered.adjustment, &adjustment, sizeof adjustment) != 0) {
    remembered.made = true;
    remembered.adjustment = adjustment;
    remembered.separable = MakeChannelTables(adjustment, &remembered.tables);
  }
  return remembered.separable ? &remembered.tables : nullptr;
}

// Pixel by pixel through the adjustment and grey conversion, red first; the last pixel's result is kept, so
// that a run of one colour is converted once. A pixel is read whole before its result is written: in place,
// the result overwrites it.
class PixelConversion {
 public:
  PixelConversion(const PDEV* pdev, std::uint8_t background, std::uint32_t options)
      : pdev_(pdev),
        adjust_((options & kConvertAdjust) != 0),
        background_to_white_(adjust_ && (options & kConvertBackgroundToWhite) != 0),
        grey_((options & kConvertGrey) != 0),
        tables_(adjust_ ? TablesFor(pdev->DevMode.ColorAdjustment) : nullptr),
        background_pixel_(background * 0x010101u) {}

  void Take(const std::uint8_t* source) {
    const std::uint32_t pixel = source[0] | source[1] << 8 | source[2] << 16;
    if (taken_ && pixel == pixel_) return;
    taken_ = true;
    pixel_ = pixel;
    std::uint8_t bgr[3] = {source[0], source[1], source[2]};
    if (background_to_white_ && pixel == background_pixel_) {
      bgr[0] = bgr[1] = bgr[2] = 255;
    } else if (tables_) {
      bgr[0] = tables_->Blue[bgr[0]];
      bgr[1] = tables_->Green[bgr[1]];
      bgr[2] = tables_->Red[bgr[2]];
    } else if (adjust_) {
      ApplyColourAdjustments(bgr, pdev_);
    }
    result_[0] = bgr[2];
    result_[1] = bgr[1];
    result_[2] = bgr[0];
    grey_value_ = GreyValue(bgr[2], bgr[1], bgr[0]);
  }

  // The last result, once; the output after it.
  std::uint8_t* Write(std::uint8_t* destination) const {
    if (grey_) {
      *destination = grey_value_;
      return destination + 1;
    }
    std::memcpy(destination, result_, 3);
    return destination + 3;
  }

  // The block at source is the last one written whole.
  bool RepeatsBlock(const std::uint8_t* source) const {
    std::uint64_t differing = 0;
    for (int k = 0; k < 48; k += 8) differing |= row_scans::Load64(source + k) ^ row_scans::Load64(block_source_ + k);
    return block_made_ && differing == 0;
  }

  // A block of pixels of one colour; the output after it.
  std::uint8_t* WriteBlock(const std::uint8_t* source, std::uint8_t* destination) {
    Take(source);
    if (!block_made_ || std::memcmp(block_source_, source, sizeof block_source_) != 0) {
      std::memcpy(block_source_, source, sizeof block_source_);
      for (std::int32_t k = 0; k < kBlockPixels; ++k) std::memcpy(block_ + 3 * k, result_, 3);
      block_made_ = true;
    }
    if (grey_) {
      std::memset(destination, grey_value_, kBlockPixels);
      return destination + kBlockPixels;
    }
    std::memcpy(destination, block_, sizeof block_);
    return destination + sizeof block_;
  }

 private:
  const PDEV* pdev_;
  const bool adjust_;
  const bool background_to_white_;
  const bool grey_;
  const ChannelTables* tables_;
  const std::uint32_t background_pixel_;
  bool taken_ = false;
  std::uint32_t pixel_ = 0;  // the last source pixel, blue in the low byte
  std::uint8_t result_[3] = {};
  std::uint8_t grey_value_ = 0;
  bool block_made_ = false;
  std::uint8_t block_source_[3 * kBlockPixels] = {};  // the last block written whole, as it came
  std::uint8_t block_[3 * kBlockPixels] = {};         // and as it went out
};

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
  PixelConversion conversion(pdev, background, options);
  for (std::int32_t i = 0; i < count;) {
    if (i + kBlockPixels <= count && (conversion.RepeatsBlock(source) || IsUniformBlock(source))) {
      // Most of a line-art band: runs of one colour, converted once and written a block at a time.
      destination = conversion.WriteBlock(source, destination);
      source += 3 * kBlockPixels;
      i += kBlockPixels;
      continue;
    }
    for (const std::int32_t end = std::min(count, i + kBlockPixels); i < end; ++i, source += 3) {
      conversion.Take(source);
      destination = conversion.Write(destination);
    }
  }
}
