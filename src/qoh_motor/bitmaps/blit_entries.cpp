// The engine's blit and paint entries. Raster mode hands them back to the engine; vector mode decides per
// call between an HP-GL/2 fill, a raster image and a raster operation broken into steps.

#include <algorithm>

#include "base/winerror.h"
#include "bitmaps/bitmap_output.h"
#include "bitmaps/engine_handback.h"
#include "bitmaps/rop_codes.h"
#include "bitmaps/vector_bitmaps.h"
#include "fills/fills.h"
#include "vector/raster_operations.h"

namespace {

constexpr std::uint32_t kLeave = 0xAA;
constexpr std::uint32_t kSourceCopy = 0xCC;
constexpr std::uint32_t kMaskedSourceAnd = 0x8888;
constexpr std::uint32_t kMaskedSourceXor = 0x6666;
constexpr std::uint32_t kStretchRop = 0x88CC;
constexpr std::uint32_t kCopyRop = 0xCCCC;
// What the engine's read-back of the page gets: a near-white that a later copy onto the page leaves out.
constexpr ULONG kReadBackColour = 0xFFFFFE;

RECTL SurfaceBounds(const SURFOBJ* surface) { return RECTL{0, 0, surface->sizlBitmap.cx, surface->sizlBitmap.cy}; }

RECTL SourceRectangle(const RECTL& target, const POINTL* source_point) {
  const POINTL corner = source_point ? *source_point : POINTL{0, 0};
  return RECTL{corner.x, corner.y, corner.x + (target.right - target.left), corner.y + (target.bottom - target.top)};
}

// Cuts the source rectangle to the source bitmap; the target rectangle shrinks with it.
void CutSourceToBitmap(const SURFOBJ* source, RECTL* source_rect, RECTL* target_rect) {
  const LONG left = std::max<LONG>(0, -source_rect->left);
  const LONG top = std::max<LONG>(0, -source_rect->top);
  const LONG right = std::max<LONG>(0, source_rect->right - source->sizlBitmap.cx);
  const LONG bottom = std::max<LONG>(0, source_rect->bottom - source->sizlBitmap.cy);
  *source_rect = RECTL{source_rect->left + left, source_rect->top + top, source_rect->right - right,
                       source_rect->bottom - bottom};
  *target_rect = RECTL{target_rect->left + left, target_rect->top + top, target_rect->right - right,
                       target_rect->bottom - bottom};
}

// Vector-mode DrvBitBlt with one ROP3 (or the mask as pattern) broken into steps.
BOOL BlitInSteps(PDEV* pdev, RopSurfaces* surfaces, std::uint32_t rop3) {
  BOOL answer = PrepareRopSurfaces(pdev, surfaces, rop3);
  if (answer && rop3 != kLeave) answer = RunRopSteps(pdev, surfaces, rop3);
  ReleaseRopSurfaces(surfaces);
  return answer;
}

BOOL VectorBitBlt(PDEV* pdev, SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                  XLATEOBJ* translation, const RECTL& target_rect, POINTL* source_point, POINTL* mask_point,
                  BRUSHOBJ* brush, POINTL* brush_origin, ROP4 rop4) {
  const std::uint32_t fg = rop4 & 0xFF, bg = (rop4 >> 8) & 0xFF;
  const RECTL source_rect = SourceRectangle(target_rect, source_point);
  // Source copies of any kind.
  if (fg == bg && !RopUsesPattern(fg) && RopUsesSource(fg)) {
    if (source == nullptr || source->iType != STYPE_BITMAP) return TRUE;
    if (PrepareSourcePalette(pdev, source, translation)) {
      return WriteBitmapAsRaster(pdev, source, clip, target_rect, source_rect, fg, nullptr) ? TRUE : FALSE;
    }
    return StretchBitmap(pdev, target, source, nullptr, clip, translation, nullptr, nullptr, target_rect, source_rect,
                         nullptr, rop4, false);
  }
  // Pattern fills the printer draws as HP-GL/2.
  if (RopUsesPattern(fg) && !RopUsesSource(fg) && (fg == bg || bg == kLeave)) {
    std::uint32_t colour = 0;
    if (GetBrushColour(pdev, brush, &colour, nullptr, rop4) > 0 &&
        FillClipArea(pdev, target, clip, &target_rect, brush, brush_origin, rop4)) {
      return TRUE;
    }
  }
  if (rop4 == 0xAAAA) return TRUE;
  if (rop4 == 0xAACC || rop4 == 0xCCAA || rop4 == 0x33AA || rop4 == 0xAA33) {
    const std::uint32_t masked = (rop4 == 0xAACC || rop4 == 0xCCAA) ? kMaskedSourceAnd : kMaskedSourceXor;
    return StretchBitmap(pdev, target, source, mask, clip, translation, nullptr, nullptr, target_rect, source_rect,
                         mask_point, masked, fg == kLeave);
  }
  if (fg != bg && !RopUsesDestination(fg) && !RopUsesDestination(bg)) {
    // The engine splits it into calls that come back here.
    RECTL engine_rect = target_rect;
    return EngBitBlt(target, source, mask, clip, translation, &engine_rect, source_point, mask_point, brush,
                     brush_origin, rop4);
  }
  RopSurfaces surfaces{};
  surfaces.Target = target;
  surfaces.Source = source;
  surfaces.Clip = clip;
  surfaces.Translation = translation;
  surfaces.Brush = brush;
  surfaces.TargetRect = target_rect;
  surfaces.SourceRect = source_rect;
  std::uint32_t rop3 = 0;
  if (fg != bg && !RopUsesPattern(fg) && !RopUsesPattern(bg) && mask != nullptr) {
    // The mask takes the place of the pattern.
    rop3 = (bg & 0xF0) | (fg & 0x0F);
    surfaces.Mask = mask;
    surfaces.MaskIsPattern = true;
    surfaces.PatternRect = SourceRectangle(target_rect, mask_point);
  } else {
    rop3 = fg == kLeave ? bg : fg;
    surfaces.HasBrushOrigin = true;
    surfaces.BrushOrigin = brush_origin ? *brush_origin : POINTL{0, 0};
  }
  return BlitInSteps(pdev, &surfaces, rop3);
}

}  // namespace

BOOL DrvPaint(SURFOBJ* surface, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* brush_origin, MIX mix) {
  PDEV* pdev = ValidatePdev(surface);
  if (pdev == nullptr) return FALSE;
  const std::uint32_t rop4 = MixToRop4(mix);
  if (IsRasterMode(*pdev)) {
    BlackenForMonochrome(pdev, brush, rop4);
    return CallEngineInBand(pdev, brush_origin,
                            [&](POINTL* origin) { return EngPaint(surface, clip, brush, origin, mix); });
  }
  // A trivial clip that is one rectangle all the same is drawn as that rectangle.
  const bool rectangle_clip = clip != nullptr && (clip->iDComplexity != DC_TRIVIAL || clip->iFComplexity == FC_RECT);
  RECTL target = rectangle_clip ? clip->rclBounds : SurfaceBounds(surface);
  std::uint32_t colour = 0;
  if (GetBrushColour(pdev, brush, &colour, nullptr, rop4) == 1) {
    return FillClipArea(pdev, surface, clip, &target, brush, brush_origin, rop4);
  }
  return DrvBitBlt(surface, nullptr, nullptr, clip, nullptr, &target, nullptr, nullptr, brush, brush_origin, rop4);
}

BOOL DrvBitBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* translation,
               RECTL* target_rect, POINTL* source_point, POINTL* mask_point, BRUSHOBJ* brush, POINTL* brush_origin,
               ROP4 rop4) {
  PDEV* pdev = ValidatePdev(target);
  if (pdev == nullptr || target_rect == nullptr) return FALSE;
  if (IsRasterMode(*pdev)) {
    BlackenForMonochrome(pdev, brush, rop4);
    return CallEngineInBand(pdev, brush_origin, [&](POINTL* origin) {
      return EngBitBlt(target, source, mask, clip, translation, target_rect, source_point, mask_point, brush, origin,
                       rop4);
    });
  }
  return VectorBitBlt(pdev, target, source, mask, clip, translation, *target_rect, source_point, mask_point, brush,
                      brush_origin, rop4);
}

BOOL DrvStretchBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* translation,
                   COLORADJUSTMENT* adjustment, POINTL* halftone_origin, RECTL* target_rect, RECTL* source_rect,
                   POINTL* mask_point, ULONG) {
  PDEV* pdev = ValidatePdev(target);
  if (pdev == nullptr || target_rect == nullptr || source_rect == nullptr) return FALSE;
  if (IsRasterMode(*pdev)) {
    return StretchBltInBand(pdev, target, source, mask, clip, translation, adjustment, halftone_origin, target_rect,
                            source_rect, mask_point);
  }
  return StretchBitmap(pdev, target, source, mask, clip, translation, adjustment, halftone_origin, *target_rect,
                       *source_rect, mask_point, kStretchRop, false);
}

BOOL DrvCopyBits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* translation, RECTL* target_rect,
                 POINTL* source_point) {
  PDEV* pdev = ValidatePdev(target != nullptr && target->dhpdev != nullptr ? target : source);
  if (pdev == nullptr || target_rect == nullptr) return FALSE;
  if (IsDeviceSurface(*pdev, source)) {
    // The engine reads the page back: it gets near-white, which the copy onto the page leaves out again.
    pdev->CopyBitsPending = 1;
    return EngEraseSurface(target, target_rect, kReadBackColour);
  }
  if (!IsDeviceSurface(*pdev, target) || source == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RECTL target_area = *target_rect;
  RECTL source_rect = SourceRectangle(target_area, source_point);
  CutSourceToBitmap(source, &source_rect, &target_area);
  if (pdev->CopyBitsPending) {
    pdev->CopyBitsPending = 0;
    return DrawWithColourKey(pdev, target, source, clip, translation, target_area, source_rect, kReadBackColour);
  }
  if (!PrepareSourcePalette(pdev, source, translation)) {
    return StretchBitmap(pdev, target, source, nullptr, clip, translation, nullptr, nullptr, target_area, source_rect,
                         nullptr, kCopyRop, false);
  }
  const std::uint32_t rop3 = pdev->LastRop != 0 ? static_cast<std::uint32_t>(pdev->LastRop) & 0xFF : kSourceCopy;
  pdev->LastRop = static_cast<std::int16_t>(kSourceCopy);
  return WriteBitmapAsRaster(pdev, source, clip, target_area, source_rect, rop3, nullptr) ? TRUE : FALSE;
}

BOOL DrvTransparentBlt(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* translation, RECTL* target_rect,
                       RECTL* source_rect, ULONG transparent_colour, ULONG) {
  PDEV* pdev = ValidatePdev(target);
  if (pdev == nullptr || target_rect == nullptr || source_rect == nullptr) return FALSE;
  return DrawWithColourKey(pdev, target, source, clip, translation, *target_rect, *source_rect, transparent_colour);
}
