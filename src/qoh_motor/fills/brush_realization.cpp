// The engine's brushes in the driver's form: hatch data for the plotter's own hatching, the pattern in the
// raster working format for bitmap output, and small patterns as 24-bit rows for raster fill patterns.

#include <algorithm>
#include <cstring>

#include "fills/brush_pattern.h"
#include "fills/fills.h"
#include "fills/realized_brush.h"
#include "fills/source_palette.h"
#include "fills/temporary_surface.h"

namespace {

constexpr ULONG kMinimumRecord = 88;

// Hatch line spacing in device units: 20 at 300 dpi, 40 at 600 dpi.
std::int32_t HatchSpacing(std::uint32_t resolution) {
  const std::int64_t scaled = (static_cast<std::int64_t>(resolution) + 7) * 16 / 15;
  return static_cast<std::int32_t>(((scaled >> 3) + 1) >> 1);
}

// Pattern ids stay unique for the life of the device; the cache forgets every id when the counter wraps.
std::uint16_t NextPatternId(PDEV* pdev) {
  if (++pdev->PatternIdCounter == 0) {
    ResetPatternCache(pdev);
    pdev->PatternIdCounter = 1;
  }
  return pdev->PatternIdCounter;
}

}  // namespace

BOOL DrvRealizeBrush(BRUSHOBJ* brush, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ* mask, XLATEOBJ* translation,
                     ULONG hatch) {
  PDEV* pdev = ValidatePdev(target);
  if (!pdev || !brush || !pattern || pattern->iType != STYPE_BITMAP) return FALSE;
  const SIZEL size = pattern->sizlBitmap;
  if (size.cx <= 0 || size.cy <= 0) return FALSE;

  SIZEL working = size;
  if (!PrepareSourcePalette(pdev, pattern, translation)) AlignPatternSize(&working);
  SURFOBJ* converted = ConvertSourceSurface(pdev, pattern, translation, RECTL{0, 0, size.cx, size.cy}, working);
  if (!converted) return FALSE;

  const std::int32_t stride = converted->lDelta < 0 ? -converted->lDelta : converted->lDelta;
  const std::uint64_t converted_bytes = static_cast<std::uint64_t>(stride) * converted->sizlBitmap.cy;
  const bool with_copy = IsVectorPatternSide(size.cx) && IsVectorPatternSide(size.cy);
  const std::uint64_t copy_offset = std::max<std::uint64_t>(converted_bytes + sizeof(RealizedBrush), kMinimumRecord);
  const std::uint64_t copy_bytes = with_copy ? static_cast<std::uint64_t>(size.cx) * 3 * size.cy : 0;
  void* record = copy_offset + copy_bytes <= 0xFFFFFFFFu
                     ? BRUSHOBJ_pvAllocRbrush(brush, static_cast<ULONG>(copy_offset + copy_bytes))
                     : nullptr;
  if (!record) {
    ReleaseTemporarySurface(converted);
    return FALSE;
  }

  auto* realized = static_cast<RealizedBrush*>(record);
  realized->MaskSurface = mask;
  realized->HatchStyle = static_cast<std::uint16_t>(std::min<ULONG>(hatch, 0xFFFF));
  realized->PatternId = NextPatternId(pdev);
  realized->HatchSpacing = HatchSpacing(pdev->Resolution);
  realized->ForeColour = XLATEOBJ_iXlate(translation, 1);
  realized->BackColour = XLATEOBJ_iXlate(translation, 0);
  realized->ConvertedSize = converted->sizlBitmap;
  realized->ConvertedStride = stride;
  realized->ConvertedFormat = static_cast<std::uint16_t>(converted->iBitmapFormat);
  realized->PatternKind = kPatternNotDrawable;
  realized->Pattern24 = nullptr;
  realized->PatternWidth = 0;
  realized->PatternHeight = 0;

  if (with_copy) {
    realized->PatternKind = kPatternDrawable;
    realized->Pattern24 = static_cast<std::uint8_t*>(record) + copy_offset;
    realized->PatternWidth = static_cast<std::uint16_t>(size.cx);
    realized->PatternHeight = static_cast<std::uint16_t>(size.cy);
    std::memset(realized->Pattern24, 0, copy_bytes);
    // A pattern that could not be copied is not drawn rather than drawn black.
    if (!CopyBrushPattern(pdev, pattern, translation, realized) || !FitsBrushPalette(pdev, *realized)) {
      realized->PatternKind = kPatternNotDrawable;
      realized->Pattern24 = nullptr;
      realized->PatternWidth = 0;
      realized->PatternHeight = 0;
    }
  }

  for (LONG y = 0; y < converted->sizlBitmap.cy; ++y) {
    const auto* row =
        static_cast<const std::uint8_t*>(converted->pvScan0) + static_cast<std::ptrdiff_t>(y) * converted->lDelta;
    std::memcpy(ConvertedBits(realized) + static_cast<std::size_t>(y) * stride, row, stride);
  }
  brush->pvRbrush = realized;
  ReleaseTemporarySurface(converted);
  return TRUE;
}
