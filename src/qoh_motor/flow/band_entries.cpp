// The engine's band loop: where each band of the page lies, and the raster output of each finished band.

#include "base/winerror.h"
#include "flow/document_flow.h"
#include "raster/raster_output.h"

namespace {

// The band after the current one, or false after the last band.
bool NextBandOrigin(const PDEV& pdev, POINTL* next) {
  if (pdev.BandsDown == 1) {
    *next = POINTL{pdev.BandOriginX, pdev.BandOriginY + pdev.BandHeight};
    return next->y < pdev.PageHeightPixels;
  }
  // Bands of a page turned with mode 2 run from the right edge leftwards; the last may start left of 0.
  if (pdev.Layout.TurnMode == 2) {
    *next = POINTL{pdev.BandOriginX - pdev.BandHeight, pdev.BandOriginY};
    return pdev.BandOriginX > 0;
  }
  *next = POINTL{pdev.BandOriginX + pdev.BandHeight, pdev.BandOriginY};
  return next->x < pdev.PageWidthPixels;
}

void StoreOrigin(PDEV* pdev, const POINTL& origin, POINTL* answer) {
  pdev->BandOriginX = origin.x;
  pdev->BandOriginY = origin.y;
  if (answer) *answer = origin;
}

PDEV* ValidateBandingPdev(SURFOBJ* surface) {
  PDEV* pdev = ValidatePdev(surface);
  if (!pdev) SetLastError(ERROR_INVALID_DATA);
  return pdev;
}

}  // namespace

BOOL DrvStartBanding(SURFOBJ* surface, POINTL* origin) {
  PDEV* pdev = ValidateBandingPdev(surface);
  if (!pdev) return FALSE;
  POINTL first{0, 0};
  if (pdev->Layout.TurnMode == 2 && pdev->BandsDown == 0) first.x = pdev->PageWidthPixels - pdev->BandHeight;
  StoreOrigin(pdev, first, origin);
  return TRUE;
}

BOOL DrvNextBand(SURFOBJ* surface, POINTL* origin) {
  PDEV* pdev = ValidateBandingPdev(surface);
  if (!pdev) return FALSE;
  if (IsRasterMode(*pdev)) FlushBand(pdev, POINTL{pdev->BandOriginX, pdev->BandOriginY}, surface);
  POINTL next{};
  if (NextBandOrigin(*pdev, &next)) {
    StoreOrigin(pdev, next, origin);
    return TRUE;
  }
  if (origin) *origin = POINTL{-1, -1};
  if (IsRasterMode(*pdev)) EndRasterPage(pdev);
  return TRUE;
}
