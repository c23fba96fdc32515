// EngStretchBlt and EngTransparentBlt, onto engine bitmaps and onto the surfaces a driver owns.

#include "base/winerror.h"
#include "gdi/raster/blit.h"
#include "gdi/raster/device_surface.h"
#include "gdi/raster/palettes.h"
#include "gdi/raster/stretch.h"

namespace winplat::gdi::raster {
namespace {

// Records ERROR_INVALID_PARAMETER as the thread's last error and returns FALSE, so each refusal in
// this file is a single return statement.
BOOL invalid_parameter() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

// Holds the arguments of EngStretchBlt and EngTransparentBlt in one form so both go through run.
// The two calls differ only in mask, halftone origin, mode and the transparent value.
struct StretchCall {
  SURFOBJ* target = nullptr;
  SURFOBJ* source = nullptr;
  SURFOBJ* mask = nullptr;
  CLIPOBJ* clip = nullptr;
  XLATEOBJ* xlate = nullptr;
  POINTL halftone_origin{};
  RECTL target_rect{};
  RECTL source_rect{};
  POINTL mask_point{};
  ULONG mode = COLORONCOLOR;
  std::optional<ULONG> transparent;

  // Arguments are checked before iUniq is bumped, so a refused call leaves the target's uniqueness
  // unchanged. A call that passes the checks bumps it even when it then finds nothing to draw.
  BOOL run() const {
    if (!within_limits(&target_rect) || !within_limits(&source_rect) || !within_limits(&mask_point) ||
        !within_limits(&halftone_origin))
      return invalid_parameter();
    const auto mask_view = pixel_view(mask);
    // A mask must be an engine bitmap of 1 bpp. A mask the driver owns has no pixel view and is
    // refused as well.
    if (mask && (!mask_view || mask_view->format != BMF_1BPP)) return invalid_parameter();
    ++target->iUniq;
    // The target rectangle is ordered before it is cut to the bitmap, so a mirrored rectangle with
    // left > right still covers pixels; only target_rect itself keeps the mirroring for the
    // stretch.
    const RECTL bounds = intersect(ordered(target_rect), RECTL{0, 0, target->sizlBitmap.cx, target->sizlBitmap.cy});
    const std::vector<RECTL> rects = clip_rects(clip, bounds);
    // An empty clip result or an empty source rectangle counts as success and touches no pixel.
    if (rects.empty() || empty(ordered(source_rect))) return TRUE;
    // A source the driver owns is read once, as far as the source rectangle reaches into it.
    Stretch stretch;
    stretch.source_rect = source_rect;
    std::unique_ptr<EngineBitmap> read;
    if (auto view = pixel_view(source)) {
      stretch.source = *view;
    } else {
      const RECTL area = intersect(ordered(source_rect), RECTL{0, 0, source->sizlBitmap.cx, source->sizlBitmap.cy});
      // If the source rectangle does not overlap the device surface, the call succeeds with
      // nothing drawn; a failed read_device returns FALSE.
      if (empty(area) || !(read = read_device(source, area))) return empty(area) ? TRUE : FALSE;
      stretch.source = read->view();
      // The read bitmap starts at area's top-left, so the source rectangle is shifted by the same
      // amount. For example, {10,5,20,15} read from an area starting at (10,5) becomes
      // {0,0,10,10}.
      stretch.source_rect = offset(source_rect, -area.left, -area.top);
    }
    stretch.mask = mask_view;
    stretch.mask_point = mask_point;
    stretch.xlate = xlate;
    stretch.mode = mode;
    stretch.transparent = transparent;
    // Without a translation the source's values mean what its own palette says.
    const auto target_palette = surface_palette(target);
    const auto own_palette = surface_palette(source);
    Xlate* record = xlate_of(xlate);
    // When the xlate record carries a source palette, that palette colours the source values. With
    // an xlate but no such palette, source_palette stays null and translated_palette applies. With
    // no xlate, the source surface's own palette is used.
    stretch.source_palette = record && record->source ? record->source.get() : xlate ? nullptr : own_palette.get();
    stretch.translated_palette = record && record->target ? record->target.get() : target_palette.get();
    // Draws onto one pixel view placed at (dx, dy) from the real target. It shifts the target
    // rectangle, the clip rectangles and the halftone origin together, so the dither stays on the
    // same device pixels. The palette is looked up for the bitmap drawn on, not for the original
    // target.
    const auto draw = [&](const PixelView& view, const SURFOBJ* bitmap, LONG dx, LONG dy) {
      Stretch on = stretch;
      on.target = view;
      on.target_rect = offset(target_rect, dx, dy);
      on.halftone_origin = POINTL{halftone_origin.x + dx, halftone_origin.y + dy};
      const auto palette = surface_palette(bitmap);
      on.target_palette = palette.get();
      std::vector<RECTL> moved;
      for (const RECTL& r : rects) moved.push_back(offset(r, dx, dy));
      run_stretch(on, moved);
      return true;
    };
    // An engine bitmap target is drawn directly, at no offset.
    if (const auto view = pixel_view(target)) return draw(*view, target, 0, 0) ? TRUE : FALSE;
    // Halftoning onto a device happens in the device's halftone format; the device is read back
    // first where it shows through (a mask or a transparent colour).
    const std::optional<ULONG> format =
        mode == HALFTONE ? std::optional<ULONG>(device_halftone_format(target)) : std::nullopt;
    // For a driver's surface, the device must be read back first only when a mask or a transparent
    // value lets existing pixels show. The halftone format is passed only in HALFTONE mode.
    return draw_through_device(target, bounds, format, mask_view || transparent, rects, draw);
  }
};

}  // namespace
}  // namespace winplat::gdi::raster

using namespace winplat::gdi::raster;

BOOL WINAPI EngStretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                          COLORADJUSTMENT*, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask,
                          ULONG iMode) {
  if (!psoDest || !psoSrc || !prclDest || !prclSrc) return invalid_parameter();
  // A missing halftone origin or mask point defaults to (0,0). The colour adjustment is ignored.
  StretchCall call{psoDest, psoSrc, psoMask, pco, pxlo, pptlHTOrg ? *pptlHTOrg : POINTL{0, 0}, *prclDest,
                   *prclSrc, pptlMask ? *pptlMask : POINTL{0, 0}, iMode, std::nullopt};
  // Modes outside BLACKONWHITE to HALFTONE fall back to COLORONCOLOR; call.mode was first filled
  // with the raw iMode.
  if (iMode < BLACKONWHITE || iMode > HALFTONE) call.mode = COLORONCOLOR;
  return call.run();
}

BOOL WINAPI EngTransparentBlt(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDst,
                              RECTL* prclSrc, ULONG TransColor, ULONG) {
  if (!psoDst || !psoSrc || !prclDst || !prclSrc) return invalid_parameter();
  // A transparent blit is a COLORONCOLOR stretch with no mask, in which the source value
  // TransColor leaves the target. The last argument is ignored.
  StretchCall call{psoDst, psoSrc, nullptr, pco, pxlo, POINTL{0, 0}, *prclDst, *prclSrc, POINTL{0, 0},
                   COLORONCOLOR, TransColor};
  return call.run();
}
