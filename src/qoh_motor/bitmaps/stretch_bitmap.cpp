// Bitmaps of vector pages: through a mask or converted to a format the printer takes, then scaled by the
// printer where the definition allows it, else rendered at device resolution.

#include <cstring>

#include "bitmaps/bitmap_output.h"
#include "bitmaps/vector_bitmaps.h"

namespace {

constexpr std::uint32_t kMaskKeepsWhiteDestination = 0xEE;  // D OR S: mask 1 whitens, mask 0 keeps D
constexpr std::uint32_t kCopyThroughMask = 0xAACC;
constexpr std::uint32_t kCopy = 0xCCCC;
constexpr std::uint32_t kInvert = 0x3333;

bool IsPaletted(ULONG format) { return format == BMF_1BPP || format == BMF_4BPP || format == BMF_8BPP; }

void FillBits(SURFOBJ* surface, std::uint8_t value) {
  auto* row = static_cast<std::uint8_t*>(surface->pvScan0);
  for (LONG y = 0; y < surface->sizlBitmap.cy; ++y, row += surface->lDelta) {
    std::memset(row, value, static_cast<std::size_t>(surface->lDelta < 0 ? -surface->lDelta : surface->lDelta));
  }
}

// The byte that fills a paletted bitmap with the palette's white.
std::uint8_t WhiteFill(ULONG format, int index) {
  if (format == BMF_1BPP) return index == 1 ? 0xFF : 0x00;
  if (format == BMF_4BPP) return static_cast<std::uint8_t>(index << 4 | index);
  return static_cast<std::uint8_t>(index);
}

SIZEL SizeOf(const RECTL& r) { return SIZEL{r.right - r.left, r.bottom - r.top}; }

}  // namespace

bool IsDeviceScalingAllowed(const PDEV& pdev, SIZEL target_size, SIZEL source_size) {
  if (!HasModelFlag(*pdev.Definition, kModelPrinterScalesBitmaps)) return false;
  if (target_size.cx == source_size.cx && target_size.cy == source_size.cy) return true;
  if (target_size.cx <= 0 || target_size.cy <= 0) return false;
  // The printer enlarges, but never below the definition's ratio.
  const std::int64_t num = pdev.Definition->BitmapScaleNum, den = pdev.Definition->BitmapScaleDen;
  return std::int64_t{target_size.cx} * den >= std::int64_t{source_size.cx} * num &&
         std::int64_t{target_size.cy} * den >= std::int64_t{source_size.cy} * num;
}

SURFOBJ* CreateInvertedMask(PDEV* pdev, SURFOBJ* mask) {
  SURFOBJ* inverted = CreateTemporarySurface(pdev, mask->sizlBitmap.cx, mask->sizlBitmap.cy, BMF_1BPP, nullptr);
  if (!inverted) return nullptr;
  RECTL whole{0, 0, mask->sizlBitmap.cx, mask->sizlBitmap.cy};
  POINTL corner{0, 0};
  if (!EngBitBlt(inverted, mask, nullptr, nullptr, nullptr, &whole, &corner, nullptr, nullptr, nullptr, kInvert)) {
    ReleaseTemporarySurface(inverted);
    return nullptr;
  }
  return inverted;
}

SURFOBJ* CopyToTemporaryBitmap(PDEV* pdev, SURFOBJ* source, SURFOBJ* mask, const POINTL* mask_point,
                               XLATEOBJ* translation, ULONG format, std::uint8_t fill) {
  SURFOBJ* copy = CreateTemporarySurface(pdev, source->sizlBitmap.cx, source->sizlBitmap.cy, format, nullptr);
  if (!copy) return nullptr;
  RECTL whole{0, 0, source->sizlBitmap.cx, source->sizlBitmap.cy};
  POINTL corner{0, 0};
  POINTL mask_corner = mask_point ? *mask_point : POINTL{0, 0};
  if (mask) FillBits(copy, fill);
  if (!EngBitBlt(copy, source, mask, nullptr, format == BMF_24BPP ? translation : nullptr, &whole, &corner,
                 mask ? &mask_corner : nullptr, nullptr, nullptr, mask ? kCopyThroughMask : kCopy)) {
    ReleaseTemporarySurface(copy);
    return nullptr;
  }
  return copy;
}

BOOL StretchBitmap(PDEV* pdev, SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                   XLATEOBJ* translation, COLORADJUSTMENT* adjustment, POINTL* halftone_origin,
                   const RECTL& target_rect, const RECTL& source_rect, const POINTL* mask_point, std::uint32_t rop4,
                   bool mask_inverted) {
  if (!source) return FALSE;
  std::uint32_t rop3 = rop4 & 0xFF;
  SURFOBJ* inverted = nullptr;
  POINTL mask_corner = mask_point ? *mask_point : POINTL{0, 0};
  if (mask) {
    // A mask whose 0 bits select the source is used inverted, so that the masked copy below takes the same
    // pixels the mask pass whitened.
    if (mask_inverted) {
      inverted = CreateInvertedMask(pdev, mask);
      if (!inverted) return FALSE;
      mask = inverted;
    }
    const SIZEL size = SizeOf(source_rect);
    const RECTL mask_rect{mask_corner.x, mask_corner.y, mask_corner.x + size.cx, mask_corner.y + size.cy};
    if (!RenderBitmapStrips(pdev, target, mask, nullptr, clip, nullptr, nullptr, halftone_origin, target_rect,
                            mask_rect, nullptr, kMaskKeepsWhiteDestination, BLACKONWHITE)) {
      ReleaseTemporarySurface(inverted);
      return FALSE;
    }
    rop3 = (rop4 >> 8) & 0xFF;
  }
  const ULONG mode = translation != nullptr && translation->cEntries == 2 ? BLACKONWHITE : COLORONCOLOR;
  ULONG work_format = IsPaletted(source->iBitmapFormat) ? source->iBitmapFormat : BMF_24BPP;
  BOOL answer = FALSE;
  if ((!mask && source->iBitmapFormat == work_format) ||
      !IsDeviceScalingAllowed(*pdev, SizeOf(target_rect), SizeOf(source_rect))) {
    answer = RenderBitmapStrips(pdev, target, source, mask, clip, translation, adjustment, halftone_origin, target_rect,
                                source_rect, &mask_corner, rop3, mode);
  } else {
    std::uint8_t fill = 0xFF;
    const int white = work_format != BMF_24BPP && PrepareSourcePalette(pdev, source, translation)
                          ? FindPaletteIndex(pdev, 0xFF, 0xFF, 0xFF)
                          : -1;
    if (white < 0) {
      work_format = BMF_24BPP;
    } else {
      fill = WhiteFill(work_format, white);
    }
    SURFOBJ* copy = CopyToTemporaryBitmap(pdev, source, mask, &mask_corner, translation, work_format, fill);
    if (copy) {
      answer = RenderBitmapStrips(pdev, target, copy, nullptr, clip, work_format == BMF_24BPP ? nullptr : translation,
                                  adjustment, halftone_origin, target_rect, source_rect, nullptr, rop3, mode);
      ReleaseTemporarySurface(copy);
    } else {
      answer = RenderBitmapStrips(pdev, target, source, mask, clip, translation, adjustment, halftone_origin,
                                  target_rect, source_rect, &mask_corner, rop3, mode);
    }
  }
  ReleaseTemporarySurface(inverted);
  return answer;
}
