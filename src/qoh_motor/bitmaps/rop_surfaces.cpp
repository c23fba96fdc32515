// The surfaces a raster operation is drawn from: pattern, converted source and scratch, made before the
// steps run and released after them.

#include <algorithm>

#include "bitmaps/bitmap_output.h"
#include "bitmaps/rop_codes.h"
#include "bitmaps/vector_bitmaps.h"
#include "fills/fills.h"
#include "fills/realized_brush.h"
#include "output/output_stream.h"

namespace {

constexpr std::uint32_t kNoSolidColour = 0x1000000;
constexpr std::uint32_t kInvert = 0x3333;
// Solid colours become halftone patterns of this size.
constexpr LONG kSolidPatternSize = 4;
// Nibbles of a mask pattern at 4 bits: black, and the white of the eight-colour palette such surfaces are
// sent with.
constexpr std::uint8_t kBlackNibble = 0x0;
constexpr std::uint8_t kWhiteNibble = 0x7;

RECTL Whole(const SURFOBJ* surface) { return RECTL{0, 0, surface->sizlBitmap.cx, surface->sizlBitmap.cy}; }

bool IntersectWhole(RECTL* r, const SURFOBJ* surface) {
  const RECTL whole = Whole(surface);
  return IntersectRectangles(r, &whole) != 0;
}

void Own(RopSurfaces* s, SURFOBJ* surface) {
  for (SURFOBJ*& slot : s->Owned) {
    if (slot == nullptr) {
      slot = surface;
      return;
    }
  }
}

bool MaskBit(const SURFOBJ* mask, LONG x, LONG y) {
  const auto* row = static_cast<const std::uint8_t*>(mask->pvScan0) + static_cast<std::ptrdiff_t>(y) * mask->lDelta;
  return (row[x / 8] & (0x80 >> (x % 8))) != 0;
}

}  // namespace

SURFOBJ* CreateSolidPatternSurface(PDEV* pdev, std::uint32_t colour) {
  SURFOBJ* pixel = CreateTemporarySurface(pdev, 1, 1, BMF_24BPP, nullptr);
  if (!pixel) return nullptr;
  auto* bytes = static_cast<std::uint8_t*>(pixel->pvScan0);
  bytes[0] = static_cast<std::uint8_t>(colour);
  bytes[1] = static_cast<std::uint8_t>(colour >> 8);
  bytes[2] = static_cast<std::uint8_t>(colour >> 16);
  SURFOBJ* pattern = ConvertSourceSurface(pdev, pixel, nullptr, RECTL{0, 0, 1, 1},
                                          SIZEL{kSolidPatternSize, kSolidPatternSize});
  ReleaseTemporarySurface(pixel);
  return pattern;
}

SURFOBJ* CreateBrushSurface(PDEV* pdev, std::uint32_t colour, RealizedBrush* realized) {
  if (colour < kNoSolidColour || realized == nullptr) return CreateSolidPatternSurface(pdev, colour);
  return CreateTemporarySurface(pdev, realized->ConvertedSize.cx, realized->ConvertedSize.cy,
                                realized->ConvertedFormat, ConvertedBits(realized));
}

SURFOBJ* CreateMaskPatternSurface(PDEV* pdev, SURFOBJ* mask, const RECTL& mask_rect) {
  RECTL area = mask_rect;
  if (!mask || !mask->pvScan0 || mask->iBitmapFormat != BMF_1BPP || !IntersectWhole(&area, mask)) return nullptr;
  const LONG width = area.right - area.left, height = area.bottom - area.top;
  const ULONG format = TemporaryFormat(*pdev);
  SURFOBJ* pattern = CreateTemporarySurface(pdev, width, height, format, nullptr);
  if (!pattern) return nullptr;
  if (format == BMF_1BPP) {
    RECTL whole = Whole(pattern);
    POINTL corner{area.left, area.top};
    if (!EngBitBlt(pattern, mask, nullptr, nullptr, nullptr, &whole, &corner, nullptr, nullptr, nullptr, kInvert)) {
      ReleaseTemporarySurface(pattern);
      return nullptr;
    }
    return pattern;
  }
  auto* row = static_cast<std::uint8_t*>(pattern->pvScan0);
  for (LONG y = 0; y < height; ++y, row += pattern->lDelta) {
    for (LONG x = 0; x < width; ++x) {
      const std::uint8_t nibble = MaskBit(mask, area.left + x, area.top + y) ? kBlackNibble : kWhiteNibble;
      std::uint8_t& byte = row[x / 2];
      byte = (x % 2 == 0) ? static_cast<std::uint8_t>((byte & 0x0F) | nibble << 4)
                          : static_cast<std::uint8_t>((byte & 0xF0) | nibble);
    }
  }
  return pattern;
}

BOOL PrepareRopSurfaces(PDEV* pdev, RopSurfaces* s, std::uint32_t rop3) {
  const bool needs_scratch = (RopStepTable[rop3 >= 0x80 ? rop3 ^ 0xFF : rop3] & kRopStepNeedsScratch) != 0;
  if (RopUsesPattern(rop3)) {
    if (s->MaskIsPattern) {
      s->Pattern = CreateMaskPatternSurface(pdev, s->Mask, s->PatternRect);
      if (!s->Pattern) return FALSE;
      Own(s, s->Pattern);
      s->PatternRect = Whole(s->Pattern);
    } else {
      std::uint32_t colour = 0;
      RealizedBrush* realized = nullptr;
      const int usable = GetBrushColour(pdev, s->Brush, &colour, &realized, rop3 | rop3 << 8);
      if (usable == 0) return FALSE;
      if (usable == -1 || needs_scratch) {
        // A realized brush gives its pattern; only a brush without one is a solid colour.
        s->Pattern = CreateBrushSurface(pdev, realized ? kNoSolidColour : colour, realized);
        if (!s->Pattern) return FALSE;
        Own(s, s->Pattern);
        s->PatternRect = Whole(s->Pattern);
      }
    }
  }
  if (RopUsesSource(rop3) && !PrepareSourcePalette(pdev, s->Source, s->Translation)) {
    if (!s->Source) return FALSE;
    RECTL from = s->SourceRect;
    if (!IntersectWhole(&from, s->Source)) return FALSE;
    const SIZEL size{std::min(from.right - from.left, s->TargetRect.right - s->TargetRect.left),
                     std::min(from.bottom - from.top, s->TargetRect.bottom - s->TargetRect.top)};
    SURFOBJ* converted = ConvertSourceSurface(pdev, s->Source, s->Translation, from, size);
    if (!converted) return FALSE;
    Own(s, converted);
    s->Source = converted;
    s->SourceRect = Whole(converted);
    s->Translation = nullptr;
  }
  if (needs_scratch) {
    s->Scratch = CreateTemporarySurface(pdev, s->TargetRect.right - s->TargetRect.left,
                                        s->TargetRect.bottom - s->TargetRect.top, TemporaryFormat(*pdev), nullptr);
    if (!s->Scratch) return FALSE;
    Own(s, s->Scratch);
  }
  return TRUE;
}

void ReleaseRopSurfaces(RopSurfaces* s) {
  for (SURFOBJ*& slot : s->Owned) {
    ReleaseTemporarySurface(slot);
    slot = nullptr;
  }
}
