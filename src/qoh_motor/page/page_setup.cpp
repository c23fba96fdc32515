// The HP-GL/2 frame of a page: the set-up that fixes plot size, orientation and the mapping of device
// pixels to plotter units, and the page end.

#include "page/page_setup.h"

#include <algorithm>

#include "fills/fills.h"
#include "output/output_stream.h"
#include "page/job_comment.h"
#include "raster/raster_output.h"

namespace {

constexpr std::int32_t kManualFeedSource = 38;

// Micrometres to plotter units of 0.025 mm.
std::int32_t ToPlotterUnits(std::int64_t micrometres) { return static_cast<std::int32_t>(micrometres / 100 * 4); }

// Micrometres to device pixels at the resolution.
std::int32_t ToPixels(std::int32_t micrometres, std::uint32_t resolution) {
  return static_cast<std::int32_t>((static_cast<std::int64_t>(micrometres) / 100 * resolution + 127) / 254);
}

// Dots at the origin and at the far corner, in white, so that the printer keeps the whole page.
void WriteCornerDots(PDEV* pdev, std::int32_t x4, std::int32_t y4) {
  const DriverDevMode& devmode = pdev->DevMode;
  WriteSpoolText(pdev, "PC1,255,255,255SP1PW0");
  WriteSpoolText(pdev, "PAPU0,0");
  WriteSpoolText(pdev, "PDPU");
  if (devmode.CutMethod == 0 && devmode.CurPaperSource != kManualFeedSource) {
    FormatCommand(pdev, "PAPU#d,#dPDPU", std::max(x4, y4) - 1, std::min(x4, y4) - 1);
  } else if (devmode.OutputMode == 0) {
    // A cut page keeps its length anyway: only the width needs marking.
    if (y4 < x4)
      FormatCommand(pdev, "PAPU#d,#dPDPU", x4 - 1, 1);
    else
      FormatCommand(pdev, "PAPU#d,#dPDPU", 1, x4 - 1);
  }
}

struct Scale {
  std::int32_t x_start, x_end, y_start, y_end;
};

}  // namespace

int WritePageSetup(PDEV* pdev) {
  const PageLayout& layout = pdev->Layout;
  const std::uint32_t resolution = pdev->Resolution;
  const std::int32_t x4 = ToPlotterUnits(layout.ExtentX);
  const std::int32_t y4 = ToPlotterUnits(layout.ExtentY);

  WriteSpoolText(pdev, "\033%0BINBP5,1");
  WriteJobComment(pdev);

  std::int32_t stamp_length = 0;
  std::int32_t stamp_at_leading_edge = 0;
  GetStampOffset(pdev, &stamp_length, &stamp_at_leading_edge);
  const std::int64_t plot_length = static_cast<std::int64_t>(layout.ExtentY) + stamp_length;
  FormatCommandUnsigned(pdev, "PS#d,#d", static_cast<std::uint32_t>(ToPlotterUnits(plot_length)),
                        static_cast<std::uint32_t>(x4));
  // A stamp that makes a wide page longer than wide turns the plot the other way.
  const bool stamp_overflow = layout.ExtentX > layout.ExtentY && plot_length > layout.ExtentX;

  if (pdev->DevMode.BlankPtsAv) WriteCornerDots(pdev, x4, y4);
  if ((layout.LayoutFlags & 0x1) || stamp_overflow) WriteSpoolText(pdev, "RO90");

  // One device pixel is one user unit.
  const std::int32_t width_pixels = ToPixels(layout.PrintWidth, resolution);
  const std::int32_t height_pixels = ToPixels(layout.PrintHeight, resolution);
  const bool x_backwards = (layout.LayoutFlags & 0x2) && !stamp_overflow;
  const bool y_backwards = (layout.LayoutFlags & 0x4) || stamp_overflow;
  const Scale scale{x_backwards ? width_pixels : 0, x_backwards ? 0 : width_pixels,
                    y_backwards ? height_pixels : 0, y_backwards ? 0 : height_pixels};
  const std::int64_t shift = stamp_at_leading_edge ? stamp_length : 0;
  const std::int64_t shift_x = layout.TurnMode != 0 ? shift : 0;
  const std::int64_t shift_y = layout.TurnMode != 0 ? 0 : shift;
  FormatCommand(pdev, "IP#d,#d,#d,#dSC#d,#d,#d,#d", ToPlotterUnits(layout.OffsetX + shift_x),
                ToPlotterUnits(layout.OffsetY + shift_y), ToPlotterUnits(layout.SpanX + shift_x),
                ToPlotterUnits(layout.SpanY + shift_y), scale.x_start, scale.x_end, scale.y_start, scale.y_end);

  WriteSpoolText(pdev, "TR0AC0,0");
  pdev->BrushOrigin = {0, 0};
  pdev->PalettePoint = {0, 0};
  if (!InitPenPalette(pdev)) return 0;
  WriteSpoolText(pdev, "WU0PW0LA");

  // Raster bands of a turned page start at the far edge of the axis they run along.
  POINTL start{0, 0};
  if (IsRasterMode(*pdev) && layout.TurnMode != 0) {
    if (layout.TurnMode == 2)
      start.x = scale.x_start - 1;
    else
      start.y = scale.y_start - 1;
  }
  FormatCommand(pdev, "PAPU#d,#d", start.x, start.y);
  pdev->CurrentX = start.x;
  pdev->CurrentY = start.y;

  FormatCommand(pdev, "\033%1A\033*t#dR", static_cast<std::int32_t>(resolution));
  WriteSpoolText(pdev, "\033*v1N\033&a0N\033%0B");
  ResetInputWindow(pdev);
  SetPixelPlacement(pdev, 0x81);
  return 1;
}

int WritePageEnd(PDEV* pdev) {
  LeavePclMode(pdev);
  EndEncodedPolyline(pdev);
  WriteSpoolText(pdev, "PUPG;\n");
  return FlushSpoolBuffer(pdev);
}
