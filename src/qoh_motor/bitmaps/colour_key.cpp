// Bitmaps with a transparent colour: drawn through a mask that leaves out the pixels of that colour.

#include <cstring>

#include "bitmaps/bitmap_output.h"
#include "bitmaps/vector_bitmaps.h"

namespace {

constexpr std::uint32_t kMaskedStretch = 0x88CC;
constexpr std::uint32_t kCopy = 0xCCCC;

}  // namespace

SURFOBJ* CreateColourKeyMask(PDEV* pdev, SURFOBJ* source, std::uint32_t colour, bool* matched) {
  *matched = false;
  if (!source || source->iBitmapFormat != BMF_24BPP || !source->pvScan0) return nullptr;
  const LONG width = source->sizlBitmap.cx, height = source->sizlBitmap.cy;
  SURFOBJ* mask = CreateTemporarySurface(pdev, width, height, BMF_1BPP, nullptr);
  if (!mask) return nullptr;
  const std::uint8_t key[3] = {static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
                               static_cast<std::uint8_t>(colour >> 16)};
  const auto* source_row = static_cast<const std::uint8_t*>(source->pvScan0);
  auto* mask_row = static_cast<std::uint8_t*>(mask->pvScan0);
  for (LONG y = 0; y < height; ++y, source_row += source->lDelta, mask_row += mask->lDelta) {
    std::memset(mask_row, 0xFF, static_cast<std::size_t>(BitmapRowBytes(BMF_1BPP, width)));
    for (LONG x = 0; x < width; ++x) {
      if (std::memcmp(source_row + 3 * x, key, 3) != 0) continue;
      mask_row[x / 8] &= static_cast<std::uint8_t>(~(0x80 >> (x % 8)));
      *matched = true;
    }
  }
  return mask;
}

BOOL DrawWithColourKey(PDEV* pdev, SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* translation,
                       const RECTL& target_rect, const RECTL& source_rect, std::uint32_t colour) {
  bool matched = false;
  SURFOBJ* mask = CreateColourKeyMask(pdev, source, colour, &matched);
  BOOL answer = FALSE;
  if (matched) {
    const POINTL mask_point{source_rect.left, source_rect.top};
    answer = StretchBitmap(pdev, target, source, mask, clip, translation, nullptr, nullptr, target_rect, source_rect,
                           &mask_point, kMaskedStretch, false);
  } else {
    answer = StretchBitmap(pdev, target, source, nullptr, clip, translation, nullptr, nullptr, target_rect,
                           source_rect, nullptr, kCopy, false);
  }
  ReleaseTemporarySurface(mask);
  return answer;
}
