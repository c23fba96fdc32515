// A brush pattern as an HP-GL/2 raster fill pattern: defined once per page and slot with "RF", selected with
// fill type 11 afterwards.

#include <algorithm>
#include <cstring>

#include "base/memory.h"
#include "fills/fills.h"
#include "fills/realized_brush.h"
#include "output/output_stream.h"

namespace {

constexpr int kSolidFill = 6;
constexpr int kRasterFill = 7;

std::uint32_t PixelColour(const std::uint8_t* pixel) {
  return pixel[0] | (static_cast<std::uint32_t>(pixel[1]) << 8) | (static_cast<std::uint32_t>(pixel[2]) << 16);
}

// Defines the pattern in `slot`. Every pen the pattern needs is defined before "RF" begins, since a "PC"
// inside its parameter list would break it. False when there is no memory for the pen indexes.
bool WritePatternDefinition(PDEV* pdev, const RealizedBrush& brush, int slot) {
  const int pixels = brush.PatternWidth * brush.PatternHeight;
  auto* pens = static_cast<std::uint16_t*>(LocalAlloc(LMEM_ZEROINIT, sizeof(std::uint16_t) * pixels));
  if (!pens) return false;
  for (int i = 0; i < pixels; ++i) {
    pens[i] = static_cast<std::uint16_t>(FindPenForColour(pdev, PixelColour(brush.Pattern24 + 3 * i), true));
  }
  FormatCommand(pdev, "RF#d,#d,#d", slot, brush.PatternWidth, brush.PatternHeight);
  for (int i = 0; i < pixels && !IsJobFailed(*pdev); ++i) FormatCommand(pdev, ",#d", pens[i]);
  WriteSpoolText(pdev, ";");
  LocalFree(pens);
  return true;
}

}  // namespace

int DefineFillPattern(PDEV* pdev, RealizedBrush* brush) {
  PatternCacheEntry before[kPatternCacheSlots];
  std::memcpy(before, pdev->PatternCache, sizeof(before));
  int slot = LookupPatternCache(pdev, brush->PatternId);
  if (slot < 0) {
    slot = -slot;
    // A pattern that cannot be defined fills solid and does not claim the slot.
    if (!brush->Pattern24 || !WritePatternDefinition(pdev, *brush, slot)) {
      std::memcpy(pdev->PatternCache, before, sizeof(before));
      SelectFillType(pdev, kSolidFill, 0);
      return 0;
    }
  }
  SelectFillType(pdev, kRasterFill, slot);
  return slot;
}
