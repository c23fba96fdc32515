// Bitmaps the printer does not scale: rendered by the engine at device resolution into strips of bounded
// memory, each strip sent as an image.

#include <algorithm>
#include <cstring>

#include "bitmaps/bitmap_output.h"
#include "bitmaps/vector_bitmaps.h"
#include "output/output_stream.h"

namespace {

// Rows of one strip hold at most this many bytes.
constexpr LONG kStripBytes = 2097152;
constexpr std::uint32_t kSourceCopy = 0xCC;

bool IsPaletted(ULONG format) { return format == BMF_1BPP || format == BMF_4BPP || format == BMF_8BPP; }

RECTL Ordered(const RECTL& r) {
  return RECTL{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
               std::max(r.top, r.bottom)};
}

RECTL Moved(const RECTL& r, LONG dx, LONG dy) { return RECTL{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

void FillWhite(SURFOBJ* surface) {
  auto* row = static_cast<std::uint8_t*>(surface->pvScan0);
  for (LONG y = 0; y < surface->sizlBitmap.cy; ++y, row += surface->lDelta) {
    std::memset(row, 0xFF, static_cast<std::size_t>(surface->lDelta < 0 ? -surface->lDelta : surface->lDelta));
  }
}

// The n-th strip's place on the page: downwards on an upright page; across on a turned page, from the right
// edge in turn mode 2 and from the left edge in turn mode 1. Empty once the strips have left the area.
RECTL StripPlace(const PDEV& pdev, const RECTL& area, LONG rows, LONG n) {
  RECTL place = area;
  const std::int64_t offset = std::int64_t{rows} * n;
  if (!pdev.Layout.Turned) {
    place.top = static_cast<LONG>(std::min<std::int64_t>(area.top + offset, area.bottom));
    place.bottom = static_cast<LONG>(std::min<std::int64_t>(std::int64_t{place.top} + rows, area.bottom));
  } else if (pdev.Layout.TurnMode == 2) {
    place.right = static_cast<LONG>(std::max<std::int64_t>(area.right - offset, area.left));
    place.left = static_cast<LONG>(std::max<std::int64_t>(std::int64_t{place.right} - rows, area.left));
  } else {
    place.left = static_cast<LONG>(std::min<std::int64_t>(area.left + offset, area.right));
    place.right = static_cast<LONG>(std::min<std::int64_t>(std::int64_t{place.left} + rows, area.right));
  }
  return place;
}

}  // namespace

BOOL RenderBitmapStrips(PDEV* pdev, SURFOBJ*, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                        XLATEOBJ* translation, COLORADJUSTMENT*, POINTL* halftone_origin, const RECTL& target_rect,
                        const RECTL& source_rect, const POINTL* mask_point, std::uint32_t rop3, ULONG stretch_mode) {
  if (pdev->Flags & kBitmapOutputBusy) return FALSE;
  if (!source) return FALSE;
  const POINTL origin = halftone_origin ? *halftone_origin : POINTL{0, 0};
  if (rop3 == 0) rop3 = kSourceCopy;
  // Two-colour sources without a translation keep their black and white.
  std::uint32_t flags = source->iBitmapFormat == BMF_1BPP && !translation ? kBitmapAdjustOff : 0;
  ULONG work_format = IsPaletted(source->iBitmapFormat) ? source->iBitmapFormat : BMF_24BPP;

  const SIZEL target_size{target_rect.right - target_rect.left, target_rect.bottom - target_rect.top};
  const SIZEL source_size{source_rect.right - source_rect.left, source_rect.bottom - source_rect.top};
  if (!mask && source->iBitmapFormat == work_format && IsDeviceScalingAllowed(*pdev, target_size, source_size) &&
      PrepareSourcePalette(pdev, source, translation)) {
    const int answer = WriteBitmapAsRaster(pdev, source, clip, target_rect, source_rect, rop3, &flags);
    flags |= kBitmapEndObject;
    WriteBitmapAsRaster(pdev, source, clip, target_rect, source_rect, rop3, &flags);
    return answer ? TRUE : FALSE;
  }

  if (mask) work_format = BMF_24BPP;
  RECTL area = Ordered(target_rect);
  const RECTL page{0, 0, pdev->PageWidthPixels, pdev->PageHeightPixels};
  if (!IntersectRectangles(&area, &page)) return TRUE;
  const bool turned = pdev->Layout.Turned != 0;
  const LONG strip_length = turned ? area.bottom - area.top : area.right - area.left;
  const LONG other_extent = turned ? area.right - area.left : area.bottom - area.top;
  const LONG row_bytes = BitmapRowBytes(work_format, strip_length);
  LONG rows = row_bytes > 0 ? std::min(kStripBytes / row_bytes, other_extent) : 0;
  rows = rows == 0 ? 8 : (rows + 7) / 8 * 8;
  SURFOBJ* strip = turned ? CreateTemporarySurface(pdev, rows, strip_length, work_format, nullptr)
                          : CreateTemporarySurface(pdev, strip_length, rows, work_format, nullptr);
  if (!strip) return FALSE;
  flags |= kBitmapFromTemporary;
  XLATEOBJ* stretch_translation = work_format == BMF_24BPP ? translation : nullptr;
  PrepareSourcePalette(pdev, strip, work_format == BMF_24BPP ? nullptr : translation);

  pdev->Flags |= kBitmapOutputBusy;
  BOOL answer = TRUE;
  POINTL mask_corner = mask_point ? *mask_point : POINTL{0, 0};
  for (LONG n = 0; answer && !IsJobFailed(*pdev); ++n) {
    const RECTL place = StripPlace(*pdev, area, rows, n);
    if (place.left >= place.right || place.top >= place.bottom) break;
    // The target as seen from the strip's corner, mirrored as the caller gave it.
    RECTL strip_target = Moved(target_rect, -place.left, -place.top);
    POINTL strip_origin{origin.x - place.left, origin.y - place.top};
    RECTL from = source_rect;
    if (mask) FillWhite(strip);
    answer = EngStretchBlt(strip, source, mask, nullptr, stretch_translation, nullptr, &strip_origin, &strip_target,
                           &from, mask ? &mask_corner : nullptr, stretch_mode);
    if (answer) {
      const RECTL strip_part{0, 0, place.right - place.left, place.bottom - place.top};
      answer = WriteBitmapAsRaster(pdev, strip, clip, place, strip_part, rop3, &flags) ? TRUE : FALSE;
    }
  }
  ReleaseTemporarySurface(strip);
  flags |= kBitmapEndObject;
  WriteBitmapAsRaster(pdev, source, clip, target_rect, source_rect, rop3, &flags);
  pdev->Flags &= ~kBitmapOutputBusy;
  return answer;
}
