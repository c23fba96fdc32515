// EngBitBlt, EngCopyBits and EngEraseSurface: the engine's blits between engine bitmaps, and onto and
// from the surfaces a driver owns.

#include "base/winerror.h"
#include "gdi/engine_objects.h"
#include "gdi/raster/blit.h"
#include "gdi/raster/device_surface.h"
#include "gdi/raster/rop.h"

namespace winplat::gdi::raster {
namespace {

BOOL invalid_parameter() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

// One call's blit, in the coordinates of the surface it is drawn on; (dx, dy) moves the call's target
// coordinates there (non-zero when a bitmap stands for part of a device surface).
struct BlitCall {
  SURFOBJ* source = nullptr;
  SURFOBJ* mask = nullptr;
  XLATEOBJ* xlate = nullptr;
  RECTL target_rect{};  // ordered
  POINTL source_point{};
  POINTL mask_point{};
  BRUSHOBJ* brush = nullptr;
  POINTL brush_origin{};
  ROP4 rop4 = 0;
  bool uses_source = false;
  bool uses_pattern = false;
  bool masked = false;

  bool draw(const PixelView& target, const SURFOBJ* target_so, const std::vector<RECTL>& rects, LONG dx,
            LONG dy) const {
    BitBlt blt;
    blt.target = target;
    blt.xlate = xlate;
    blt.rop4 = masked ? rop4 : (rop4 & 0xFF) * 0x0101u;
    std::vector<RECTL> moved;
    for (const RECTL& r : rects) moved.push_back(offset(r, dx, dy));
    // Target (x, y) here is (x - dx, y - dy) of the call, which reads the source and mask at the
    // same distance from their points as it lies from the target rectangle's corner.
    std::unique_ptr<EngineBitmap> read;
    if (uses_source) {
      OffsetPixels pixels;
      pixels.dx = source_point.x - target_rect.left - dx;
      pixels.dy = source_point.y - target_rect.top - dy;
      if (auto view = pixel_view(source)) {
        pixels.view = *view;
      } else {
        const RECTL area = offset(region_bounds(moved), pixels.dx, pixels.dy);
        read = read_device(source, area);
        if (!read) return false;
        pixels.view = read->view();
        pixels.dx -= area.left;
        pixels.dy -= area.top;
      }
      blt.source = pixels;
    }
    if (masked) blt.mask = OffsetPixels{*pixel_view(mask), mask_point.x - target_rect.left - dx,
                                        mask_point.y - target_rect.top - dy};
    if (uses_pattern) {
      const POINTL origin{brush_origin.x + dx, brush_origin.y + dy};
      blt.brush = BrushPixels::make(brush, target_so, &origin);
      if (!blt.brush) return false;
    }
    run_bitblt(blt, moved);
    return true;
  }
};

}  // namespace
}  // namespace winplat::gdi::raster

using namespace winplat::gdi::raster;

BOOL WINAPI EngBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                      RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush,
                      ROP4 rop4) {
  if (!psoTrg || !prclTrg || !within_limits(prclTrg) || !within_limits(pptlSrc) || !within_limits(pptlMask) ||
      !within_limits(pptlBrush))
    return invalid_parameter();
  BlitCall call;
  const BYTE foreground = foreground_rop3(rop4), background = background_rop3(rop4);
  // Without a mask the foreground ROP3 applies everywhere.
  call.masked = psoMask && foreground != background;
  const auto used = [&](bool (*uses)(BYTE)) { return uses(foreground) || (call.masked && uses(background)); };
  call.uses_source = used(rop3_uses_source);
  call.uses_pattern = used(rop3_uses_pattern);
  if ((call.uses_source && !psoSrc) || (call.uses_pattern && !pbo) || (call.masked && (!pixel_view(psoMask) || psoMask->iBitmapFormat != BMF_1BPP)))
    return invalid_parameter();
  ++psoTrg->iUniq;
  call.source = psoSrc;
  call.mask = psoMask;
  call.xlate = pxlo;
  call.target_rect = RECTL{std::min(prclTrg->left, prclTrg->right), std::min(prclTrg->top, prclTrg->bottom),
                           std::max(prclTrg->left, prclTrg->right), std::max(prclTrg->top, prclTrg->bottom)};
  call.source_point = pptlSrc ? *pptlSrc : POINTL{0, 0};
  call.mask_point = pptlMask ? *pptlMask : POINTL{0, 0};
  call.brush = pbo;
  call.brush_origin = pptlBrush ? *pptlBrush : POINTL{0, 0};
  call.rop4 = rop4;
  RECTL bounds = intersect(call.target_rect, RECTL{0, 0, psoTrg->sizlBitmap.cx, psoTrg->sizlBitmap.cy});
  if (call.uses_source) {
    // Only target pixels whose source pixels exist are drawn.
    const RECTL source{0, 0, psoSrc->sizlBitmap.cx, psoSrc->sizlBitmap.cy};
    bounds = intersect(bounds, offset(source, call.target_rect.left - call.source_point.x,
                                      call.target_rect.top - call.source_point.y));
  }
  const std::vector<RECTL> rects = clip_rects(pco, bounds);
  if (rects.empty()) return TRUE;
  if (const auto target = pixel_view(psoTrg)) {
    if (!call.draw(*target, psoTrg, rects, 0, 0)) return invalid_parameter();
    return TRUE;
  }
  if (call.masked) {
    if (auto answer = split_blit_for_device(psoTrg, psoSrc, psoMask, pxlo, rects, call.target_rect, pptlSrc,
                                            call.mask_point, pbo, pptlBrush, rop4))
      return *answer;
  }
  return draw_through_device(psoTrg, winplat::gdi::region_bounds(rects), std::nullopt, used(rop3_uses_destination), rects,
                             [&](const PixelView& view, const SURFOBJ* bitmap, LONG dx, LONG dy) {
                               return call.draw(view, bitmap, rects, dx, dy);
                             });
}

BOOL WINAPI EngCopyBits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
                        POINTL* pptlSrc) {
  if (!psoSrc || !pptlSrc) return invalid_parameter();
  return EngBitBlt(psoDest, psoSrc, nullptr, pco, pxlo, prclDest, pptlSrc, nullptr, nullptr, nullptr, 0xCCCC);
}

BOOL WINAPI EngEraseSurface(SURFOBJ* pso, RECTL* prcl, ULONG iColor) {
  const auto view = pixel_view(pso);
  if (!view) return invalid_parameter();
  ++pso->iUniq;
  const RECTL part = prcl ? intersect(*prcl, view->bounds()) : view->bounds();
  if (!empty(part)) fill_rects(*view, {part}, iColor & value_mask(view->format));
  return TRUE;
}
