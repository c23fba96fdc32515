// What the engine learns of the device: the DEVMODE copy and resolution of a new record, GDIINFO and DEVINFO.

#include <algorithm>
#include <cstring>

#include "definition/ui_module_calls.h"
#include "device/device_entry.h"
#include "device/devmode_choice.h"
#include "device/owned_memory.h"
#include "fills/fills.h"
#include "page/page_setup.h"

namespace {

constexpr ULONG kGdiInfoVersion = 0x400;
constexpr ULONG kTextCaps = TC_SF_X_YINDEP | TC_SA_DOUBLE | TC_SA_INTEGER | TC_SA_CONTIN;
constexpr FLONG kRasterCaps =
    GCAPS_BEZIERS | GCAPS_GEOMETRICWIDE | GCAPS_ALTERNATEFILL | GCAPS_WINDINGFILL | GCAPS_HALFTONE;
constexpr FLONG kVectorCaps = GCAPS_HORIZSTRIKE | GCAPS_VERTSTRIKE | GCAPS_OPAQUERECT | GCAPS_VECTORFONT |
                              GCAPS_GEOMETRICWIDE | GCAPS_HALFTONE | GCAPS_ALTERNATEFILL;
static_assert(kRasterCaps == 0x1F && kVectorCaps == 0x3D6);

// Micrometres to device pixels, rounded to the nearest pixel.
LONG ToPixels(std::int32_t micrometres, std::uint32_t resolution) {
  return static_cast<LONG>((static_cast<std::int64_t>(micrometres / 100) * resolution + 127) / 254);
}

// The raster state's per-surface caches: 0 means nothing cached, as in a fresh record.
void ResetRasterStateCache(RasterStateRecord* state) {
  state->CachedBrushId = 0;
  state->CachedColour = 0;
  state->CachedFormat = 0;
}

// The scratch bitmaps of vector mode: 16 colours or two levels.
void SetScratchFormat(RasterStateRecord* state, bool colour) {
  state->ScratchFlags = 0;
  state->ScratchColourCount = colour ? 8 : 2;
  state->ScratchFormat = colour ? BMF_4BPP : BMF_1BPP;
  state->ScratchWhite = colour ? 1 : 255;
}

}  // namespace

// Above 600 dpi only printers of resolution class 1 get 300 dpi, and not for the qualities that need 600.
std::uint32_t ChooseResolution(const PDEV& pdev) {
  const std::uint32_t requested = pdev.DevMode.Resolution;
  if (requested <= 600) return requested;
  if (pdev.Definition->ResolutionClass != 1) return 600;
  switch (pdev.DevMode.Quality) {
    case 2: case 5: case 11: case 12: return 600;
    default: break;
  }
  return pdev.DevMode.StrVerM == 23 ? 600 : 300;
}

void ResetRasterState(PDEV* pdev) {
  FreeOwned(pdev->RasterStateRecord.PatternBuffer);
  pdev->RasterStateRecord.PatternBufferSize = 0;
  ResetRasterStateCache(&pdev->RasterStateRecord);
}

ULONG DiagonalLength(ULONG a, ULONG b) {
  // Counts n up from the longer side while n * n, built from odd numbers, stays below a * a + b * b.
  const std::uint64_t target = static_cast<std::uint64_t>(a) * a + static_cast<std::uint64_t>(b) * b;
  std::uint64_t n = std::max(a, b);
  std::uint64_t square = n * n;
  while (square < target) {
    square += 2 * n + 1;
    ++n;
  }
  return static_cast<ULONG>(n);
}

void FillGdiInfo(PDEV* pdev, GDIINFO* info) {
  *info = GDIINFO{};
  info->ulVersion = kGdiInfoVersion;
  info->ulTechnology = DT_RASPRINTER;
  ComputePageLayout(&pdev->Layout, pdev->Geometry, pdev->DevMode, UsesNoMarginLayout(*pdev->Definition));
  const PageLayout& layout = pdev->Layout;
  const LONG scale = pdev->DevMode.dmPublic.dmScale > 0 ? pdev->DevMode.dmPublic.dmScale : 100;
  const std::uint32_t resolution = pdev->Resolution;

  info->ulHorzSize = static_cast<ULONG>(layout.PrintWidth / (scale * 10));
  info->ulVertSize = static_cast<ULONG>(layout.PrintHeight / (scale * 10));
  pdev->PageWidthPixels = ToPixels(layout.PrintWidth, resolution);
  pdev->PageHeightPixels = ToPixels(layout.PrintHeight, resolution);
  info->ulHorzRes = static_cast<ULONG>(pdev->PageWidthPixels);
  info->ulVertRes = static_cast<ULONG>(pdev->PageHeightPixels);
  info->szlPhysSize = SIZEL{ToPixels(layout.PaperWidth, resolution), ToPixels(layout.PaperLength, resolution)};
  info->ptlPhysOffset = POINTL{ToPixels(layout.PrintLeft, resolution), ToPixels(layout.PrintTop, resolution)};

  info->ulLogPixelsX = info->ulLogPixelsY = static_cast<ULONG>(resolution * 100 * scale / 10000);
  info->ulAspectX = info->ulAspectY = 100;
  info->ulAspectXY = DiagonalLength(100, 100);
  info->ciDevice = pdev->Definition->ColorInfo;
  info->ulDevicePelsDPI = 0;
  info->ulPrimaryOrder = PRIMARY_ORDER_CBA;
  info->ulHTPatternSize = HT_PATSIZE_4x4_M;
  info->flHTFlags = HT_FLAG_HAS_BLACK_DYE;

  ResetRasterStateCache(&pdev->RasterStateRecord);
  if (IsRasterMode(*pdev)) {
    info->ulHTOutputFormat = HT_FORMAT_24BPP;
  } else {
    const bool colour = pdev->DevMode.dmPublic.dmColor == DMCOLOR_COLOR;
    info->ulHTOutputFormat = colour ? HT_FORMAT_4BPP : HT_FORMAT_1BPP;
    SetScratchFormat(&pdev->RasterStateRecord, colour);
  }

  info->cBitsPixel = 24;
  info->cPlanes = 1;
  info->ulNumColors = 256;
  info->flRaster = 0;
  info->flTextCaps = kTextCaps;
  InitLineAttributes(&pdev->LineAttributes, resolution);
  info->denStyleStep = pdev->LineAttributes.StyleUnit;
  info->xStyleStep = info->yStyleStep = 1;
}

bool FillDevInfo(PDEV* pdev, DEVINFO* info) {
  *info = DEVINFO{};
  info->iDitherFormat = BMF_24BPP;
  FLONG caps = kRasterCaps;
  if (!IsRasterMode(*pdev)) {
    caps = kVectorCaps;
    if (HasPlotFlag(*pdev->Definition, kPlotBeziers)) caps |= GCAPS_BEZIERS;
    if (HasPlotFlag(*pdev->Definition, kPlotWindingFill)) caps |= GCAPS_WINDINGFILL;
  }
  // Journalling stays on when asked for by the environment or needed for a page order.
  if (ReadBkdModeSwitch() != 0 && pdev->DevMode.PageOrder == 0) caps |= GCAPS_DONTJOURNAL;
  info->flGraphicsCaps = caps;

  if (pdev->DefaultPalette) EngDeletePalette(pdev->DefaultPalette);
  pdev->DefaultPalette = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
  if (!pdev->DefaultPalette) return false;
  info->hpalDefault = pdev->DefaultPalette;
  return true;
}

bool InitPdevFromDevMode(PDEV* pdev, const DEVMODEW* devmode, ULONG pattern_count, HSURF* pattern_surfaces,
                         ULONG gdi_info_size, GDIINFO* gdi_info, ULONG dev_info_size, DEVINFO* dev_info) {
  if (!SettleDevMode(pdev, devmode)) return false;
  pdev->Resolution = ChooseResolution(*pdev);
  if (gdi_info && gdi_info_size != 0) {
    GDIINFO local;
    FillGdiInfo(pdev, &local);
    std::memcpy(gdi_info, &local, std::min<std::size_t>(gdi_info_size, sizeof(local)));
  }
  if (dev_info && dev_info_size != 0) {
    DEVINFO local;
    if (!FillDevInfo(pdev, &local)) return false;
    std::memcpy(dev_info, &local, std::min<std::size_t>(dev_info_size, sizeof(local)));
  }
  CreateHatchSurfaces(pdev, pattern_count, pattern_surfaces);
  return true;
}
