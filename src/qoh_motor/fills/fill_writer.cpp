// Fills of polygons and rectangles: solid colours, hatches drawn by the plotter ("FT" with "TR1"/"TR0") over
// an optional background, and raster fill patterns; then the edge when the path is also stroked.

#include "fills/fills.h"
#include "fills/realized_brush.h"
#include "output/output_stream.h"
#include "vector/path_output.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kLeaveDestination = 0xAA;
constexpr std::uint32_t kPatternCopy = 0xF0;
constexpr int kSolidFill = 6;

std::uint32_t Foreground(std::uint32_t rop) { return rop & 0xFF; }
std::uint32_t Background(std::uint32_t rop) { return (rop >> 8) & 0xFF; }

// "RR" while the rectangle is still to be drawn (it then stays in the polygon buffer), else "FP"/"FP1".
void WriteFillCommand(PDEV* pdev, const SIZEL*& rectangle, std::uint32_t path_mode) {
  if (rectangle) {
    const std::int32_t size[2] = {rectangle->cx, rectangle->cy};
    WriteSpoolText(pdev, "RR");
    WriteNumberList(pdev, size, 2, 'd');
    rectangle = nullptr;
  } else {
    WriteSpoolText(pdev, (path_mode & kPathWinding) ? "FP1" : "FP");
  }
}

// A hatch is drawn as a raster pattern where the plotter's hatching cannot give the same result.
bool DrawsAsPattern(PDEV* pdev, const RealizedBrush& brush, std::uint32_t rop) {
  if (brush.HatchStyle >= kFirstNonHatchStyle) return true;
  if (!brush.Pattern24 || Foreground(rop) != Background(rop)) return false;
  const bool white_lines_on_colour = (brush.ForeColour & kWhite) == kWhite && (brush.BackColour & kWhite) != kWhite;
  return IsRopSupported(pdev, rop, kPathStroke | kPathFill) == 0 || white_lines_on_colour;
}

void SelectSolidLineType(PDEV* pdev) {
  if (pdev->LineAttributes.LineTypeState == 0) return;
  pdev->LineAttributes.LineTypeState = 0;
  WriteSpoolText(pdev, "LT");
}

}  // namespace

int GetBrushColour(PDEV*, BRUSHOBJ* brush, std::uint32_t* colour, RealizedBrush** realized, std::uint32_t rop) {
  std::uint32_t found = 0;
  RealizedBrush* realization = nullptr;
  int answer = 1;
  if (!brush) {
    found = (Foreground(rop) != 0 && Background(rop) != 0) ? kWhite : 0;
  } else if (brush->iSolidColor != 0xFFFFFFFFu) {
    found = brush->iSolidColor;
  } else {
    realization = static_cast<RealizedBrush*>(brush->pvRbrush ? brush->pvRbrush : BRUSHOBJ_pvGetRbrush(brush));
    if (!realization) {
      found = 0xFFFFFFFFu;
      answer = 0;
    } else {
      found = realization->ForeColour;
      answer = (realization->HatchStyle < kFirstNonHatchStyle || realization->PatternKind == kPatternDrawable) ? 1 : -1;
    }
  }
  if (colour) *colour = found;
  if (realized) *realized = realization;
  return answer;
}

void SetBrushOrigin(PDEV* pdev, const POINTL* origin) {
  const POINTL wanted = origin ? *origin : POINTL{0, 0};
  if (wanted.x != pdev->BrushOrigin.x || wanted.y != pdev->BrushOrigin.y) pdev->BrushOrigin = wanted;
}

int FillPolygon(PDEV* pdev, const POINTL* brush_origin, BRUSHOBJ* fill, BRUSHOBJ* stroke, std::uint32_t rop,
                const LINEATTRS* line, XFORMOBJ* transform, const SIZEL* rectangle, std::uint32_t path_mode) {
  EndEncodedPolyline(pdev);
  if (path_mode & kPathFill) {
    std::uint32_t colour = 0;
    RealizedBrush* brush = nullptr;
    if (GetBrushColour(pdev, fill, &colour, &brush, rop) == 0) return 0;
    const bool pattern = brush && DrawsAsPattern(pdev, *brush, rop);
    const bool hatch = brush && !pattern;

    if (hatch && Background(rop) != kLeaveDestination) {
      WriteMergeControl(pdev, Background(rop));
      SelectPen(pdev, static_cast<std::int32_t>(brush->BackColour), pdev->LineAttributes.CurrentPenWidth, true);
      SelectFillType(pdev, kSolidFill, 0);
      SetBrushOrigin(pdev, brush_origin);
      WriteFillCommand(pdev, rectangle, path_mode);
    }
    WriteMergeControl(pdev, Foreground(rop));
    if (pattern) {
      DefineFillPattern(pdev, brush);
      SetBrushOrigin(pdev, brush_origin);
    } else if (hatch) {
      SelectPen(pdev, static_cast<std::int32_t>(brush->ForeColour), pdev->LineAttributes.ThinLineWidth, true);
      SelectSolidLineType(pdev);
      SelectFillType(pdev, brush->HatchStyle, brush->HatchSpacing);
      // White parts of the hatch leave the destination as it is.
      WriteSpoolText(pdev, "TR1");
      SetBrushOrigin(pdev, brush_origin);
    } else {
      const bool grey = (path_mode & kPathStroke) || Foreground(rop) != kPatternCopy;
      SelectPen(pdev, static_cast<std::int32_t>(colour), pdev->LineAttributes.CurrentPenWidth, grey);
      SelectFillType(pdev, kSolidFill, 0);
    }
    WriteFillCommand(pdev, rectangle, path_mode);
    if (hatch) WriteSpoolText(pdev, "TR0");
  }
  if (path_mode & kPathStroke) {
    SetStrokePen(pdev, brush_origin, stroke, rop, line, transform);
    if (rectangle) {
      const std::int32_t size[2] = {rectangle->cx, rectangle->cy};
      WriteSpoolText(pdev, "ER");
      WriteNumberList(pdev, size, 2, 'd');
    } else {
      WriteSpoolText(pdev, "EP");
    }
  }
  return 1;
}
