// The drawing surface of a device: a banded engine bitmap in raster mode, a device surface in vector mode.

#include "definition/ui_module_calls.h"
#include "device/device_entry.h"
#include "output/output_stream.h"
#include "raster/raster_output.h"

namespace {

constexpr FLONG kVectorHooks = HOOK_BITBLT | HOOK_STRETCHBLT | HOOK_TEXTOUT | HOOK_PAINT | HOOK_STROKEPATH |
                               HOOK_FILLPATH | HOOK_STROKEANDFILLPATH | HOOK_COPYBITS | HOOK_TRANSPARENTBLT;
constexpr FLONG kRasterHooks = HOOK_STRETCHBLT;
constexpr FLONG kBandedRasterHooks =
    HOOK_BITBLT | HOOK_STRETCHBLT | HOOK_PAINT | HOOK_FILLPATH | HOOK_STROKEANDFILLPATH;
constexpr FLONG kMonochromeRasterHooks =
    HOOK_BITBLT | HOOK_TEXTOUT | HOOK_PAINT | HOOK_STROKEPATH | HOOK_FILLPATH | HOOK_STROKEANDFILLPATH;
static_assert(kVectorHooks == 0x84FB && kBandedRasterHooks == 0xD3 && kMonochromeRasterHooks == 0xF9);

HSURF CreateRasterSurface(PDEV* pdev) {
  // A band buffer that cannot be sized leaves banding off: the surface then holds the whole page.
  AllocateBandBuffer(pdev);
  SIZEL size{pdev->PageWidthPixels, pdev->PageHeightPixels};
  if (pdev->BandingOn == 1) (pdev->BandsDown ? size.cy : size.cx) = pdev->BandHeight;
  return reinterpret_cast<HSURF>(
      EngCreateBitmap(size, pdev->Band.BandStride, pdev->Band.BandFormat, BMF_TOPDOWN, nullptr));
}

HSURF CreateVectorSurface(PDEV* pdev) {
  const SIZEL size{pdev->PageWidthPixels, pdev->PageHeightPixels};
  HSURF surface = EngCreateDeviceSurface(reinterpret_cast<DHSURF>(pdev), size, BMF_24BPP);
  SetBanding(pdev, 0, 1);
  return surface;
}

}  // namespace

FLONG WantedSurfaceHooks(const PDEV& pdev) {
  if (!IsRasterMode(pdev)) return kVectorHooks;
  FLONG hooks = kRasterHooks;
  if (pdev.BandingOn == 1) hooks |= kBandedRasterHooks;
  if (pdev.DevMode.dmPublic.dmColor != DMCOLOR_COLOR && pdev.DevMode.Color > 1) hooks |= kMonochromeRasterHooks;
  return hooks;
}

HSURF DrvEnableSurface(DHPDEV handle) {
  PDEV* pdev = PdevFromHandle(handle);
  if (!pdev) return nullptr;
  ResetRasterState(pdev);
  pdev->Band.LeftClear = false;  // the new surface's memory holds nothing yet
  if (!pdev->SpoolBuffer) {
    pdev->SpoolBuffer = AllocateSpoolBuffer();
    if (!pdev->SpoolBuffer) return nullptr;
  }
  pdev->SpoolCount = 0;
  pdev->HasColourAdjustment = HasColourAdjustments(pdev->DevMode);

  HSURF surface = IsRasterMode(*pdev) ? CreateRasterSurface(pdev) : CreateVectorSurface(pdev);
  if (!surface) return nullptr;
  if ((pdev->BandingOn == 1 && !EngMarkBandingSurface(surface)) ||
      !EngAssociateSurface(surface, pdev->EngineDevice, WantedSurfaceHooks(*pdev))) {
    EngDeleteSurface(surface);
    return nullptr;
  }
  pdev->Surface = surface;
  return surface;
}

void DrvDisableSurface(DHPDEV handle) {
  PDEV* pdev = PdevFromHandle(handle);
  if (!pdev || !pdev->Surface) return;
  EngDeleteSurface(pdev->Surface);
  pdev->Surface = nullptr;
}

void SetBanding(PDEV* pdev, std::int32_t band_height, std::int32_t bands_down) {
  pdev->BandOriginX = 0;
  pdev->BandOriginY = 0;
  pdev->BandsDown = bands_down;
  pdev->BandingOn = band_height > 0 ? 1 : 0;
  pdev->BandHeight = band_height > 0 ? band_height : 0;
}
