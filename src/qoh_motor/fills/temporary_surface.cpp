#include "fills/temporary_surface.h"

#include <algorithm>

LONG BitmapRowBytes(ULONG format, LONG width) {
  std::int64_t bits_per_pixel = 0;
  switch (format) {
    case BMF_1BPP: bits_per_pixel = 1; break;
    case BMF_4BPP: bits_per_pixel = 4; break;
    case BMF_8BPP: bits_per_pixel = 8; break;
    case BMF_16BPP: bits_per_pixel = 16; break;
    case BMF_24BPP: bits_per_pixel = 24; break;
    case BMF_32BPP: return static_cast<LONG>((static_cast<std::int64_t>(width) * 32 + 7) / 8);
    default: return 0;
  }
  const std::int64_t bits = static_cast<std::int64_t>(width) * bits_per_pixel;
  return static_cast<LONG>(((bits + 7) / 8 + 3) & ~std::int64_t{3});
}

SURFOBJ* CreateTemporarySurface(PDEV* pdev, LONG width, LONG height, ULONG format, void* bits) {
  const LONG row_bytes = BitmapRowBytes(format, width);
  HSURF surface = reinterpret_cast<HSURF>(
      EngCreateBitmap(SIZEL{width, height}, row_bytes, format, BMF_TOPDOWN | BMF_NOZEROINIT, bits));
  if (!surface) return nullptr;
  // A device record that was never completed by the engine has no device to associate with; its bitmaps
  // then keep the engine's palettes, which is what the association gives for these formats as well.
  if (pdev->EngineDevice && !EngAssociateSurface(surface, pdev->EngineDevice, 0)) {
    EngDeleteSurface(surface);
    return nullptr;
  }
  SURFOBJ* locked = EngLockSurface(surface);
  if (!locked) EngDeleteSurface(surface);
  return locked;
}

void ReleaseTemporarySurface(SURFOBJ* surface) {
  if (!surface) return;
  HSURF handle = surface->hsurf;
  EngUnlockSurface(surface);
  EngDeleteSurface(handle);
}

ULONG TemporaryFormat(const PDEV& pdev) {
  if (pdev.RasterState && pdev.RasterState->ScratchFormat) return pdev.RasterState->ScratchFormat;
  return pdev.DevMode.dmPublic.dmColor == 2 ? BMF_4BPP : BMF_1BPP;
}

SURFOBJ* ConvertSourceSurface(PDEV* pdev, SURFOBJ* source, XLATEOBJ* translation, const RECTL& source_rect,
                              SIZEL size) {
  const LONG tile_width = source_rect.right - source_rect.left;
  const LONG tile_height = source_rect.bottom - source_rect.top;
  if (!source || tile_width <= 0 || tile_height <= 0 || size.cx <= 0 || size.cy <= 0) return nullptr;
  SURFOBJ* converted = CreateTemporarySurface(pdev, size.cx, size.cy, TemporaryFormat(*pdev), nullptr);
  if (!converted) return nullptr;
  // Copies of the source cover the whole scratch, so a pattern widened for the scratch format still repeats
  // seamlessly; the dither is anchored at the scratch's corner for every copy.
  POINTL halftone_origin{0, 0};
  for (LONG top = 0; top < size.cy; top += tile_height) {
    for (LONG left = 0; left < size.cx; left += tile_width) {
      RECTL target{left, top, std::min(left + tile_width, size.cx), std::min(top + tile_height, size.cy)};
      RECTL from{source_rect.left, source_rect.top, source_rect.left + (target.right - target.left),
                 source_rect.top + (target.bottom - target.top)};
      if (!EngStretchBlt(converted, source, nullptr, nullptr, translation, nullptr, &halftone_origin, &target, &from,
                         nullptr, HALFTONE)) {
        ReleaseTemporarySurface(converted);
        return nullptr;
      }
    }
  }
  return converted;
}
