#include "fills/brush_pattern.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <numeric>

#include "fills/temporary_surface.h"
#include "raster/colour_conversion.h"

namespace {

// Distinct colours below the pen budget of a page (255 pens).
constexpr std::size_t kMaxPatternColours = 255;

LONG AlignSide(LONG side) {
  if (side <= 0) return side;
  const std::int64_t aligned = std::lcm(static_cast<std::int64_t>(side), std::int64_t{4});
  return aligned > std::numeric_limits<LONG>::max() ? side : static_cast<LONG>(aligned);
}

}  // namespace

void AlignPatternSize(SIZEL* size) {
  size->cx = AlignSide(size->cx);
  size->cy = AlignSide(size->cy);
}

bool IsVectorPatternSide(LONG side) { return side == 8 || side == 16 || side == 32 || side == 64; }

bool CopyBrushPattern(PDEV* pdev, SURFOBJ* pattern, XLATEOBJ* translation, RealizedBrush* brush) {
  const LONG width = brush->PatternWidth;
  const LONG height = brush->PatternHeight;
  SURFOBJ* copy = CreateTemporarySurface(pdev, width, height, BMF_24BPP, nullptr);
  if (!copy) return false;
  RECTL target{0, 0, width, height};
  POINTL from{0, 0};
  const bool copied =
      EngBitBlt(copy, pattern, nullptr, nullptr, translation, &target, &from, nullptr, nullptr, nullptr, 0xCCCC);
  if (copied) {
    const std::size_t row_bytes = static_cast<std::size_t>(width) * 3;
    for (LONG y = 0; y < height; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(copy->pvScan0) + static_cast<std::ptrdiff_t>(y) * copy->lDelta;
      std::memcpy(brush->Pattern24 + y * row_bytes, row, row_bytes);
    }
  }
  ReleaseTemporarySurface(copy);
  return copied;
}

bool FitsBrushPalette(PDEV* pdev, const RealizedBrush& brush) {
  if (pdev->DevMode.dmPublic.dmColor != 2) return true;
  std::array<std::uint32_t, kMaxPatternColours> seen{};
  std::size_t count = 0;
  const std::size_t pixels = static_cast<std::size_t>(brush.PatternWidth) * brush.PatternHeight;
  for (std::size_t i = 0; i < pixels; ++i) {
    if (count == kMaxPatternColours) return false;
    const std::uint8_t* pixel = brush.Pattern24 + 3 * i;
    std::uint32_t colour =
        pixel[0] | (static_cast<std::uint32_t>(pixel[1]) << 8) | (static_cast<std::uint32_t>(pixel[2]) << 16);
    ApplyGreyConversion(pdev, &colour, true, false);
    if (std::find(seen.begin(), seen.begin() + count, colour) == seen.begin() + count) seen[count++] = colour;
  }
  return true;
}
