// Stroke attributes: the pen for a colour ("SP"), its width ("PW") and the per-stroke set-up.

#include <cmath>

#include "fills/fills.h"
#include "output/output_stream.h"
#include "vector/path_output.h"
#include "vector/raster_operations.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
// Wider than any page; keeps the float-to-integer rounding defined for absurd engine widths.
constexpr float kWidestPen = 1.0e6f;

}  // namespace

int GetPenWidth(float* width, const LINEATTRS* line, XFORMOBJ* transform, float* scale) {
  if (line == nullptr) {
    *width = 1.0f;
    return 0;
  }
  if ((line->fl & LA_GEOMETRIC) == 0) {
    *width = static_cast<float>(line->elWidth.l);
    return 0;
  }
  *width = line->elWidth.e;
  if (transform == nullptr) return 0;
  XFORML m{};
  const ULONG kind = XFORMOBJ_iGetXform(transform, &m);
  if (kind == GX_IDENTITY || kind == GX_OFFSET) return 0;
  const float factor = std::sqrt(m.eM11 * m.eM11 + m.eM12 * m.eM12);
  const float scaled = *width * factor + 0.5f;
  *width = (scaled >= 0.0f && scaled < kWidestPen) ? std::trunc(scaled) : (scaled >= kWidestPen ? kWidestPen : 0.0f);
  *scale = factor;
  return 1;
}

void SelectPen(PDEV* pdev, std::int32_t colour, float width, bool grey) {
  const std::uint32_t device_colour = colour == -1 ? kWhite : static_cast<std::uint32_t>(colour) & kWhite;
  const int pen = FindPenForColour(pdev, device_colour, grey);
  LineAttributes& attributes = pdev->LineAttributes;
  const bool new_pen = pen != pdev->CurrentPen;
  const bool new_width = !FloatEqual(width, attributes.CurrentPenWidth);
  if (!new_pen && !new_width) return;
  EndEncodedPolyline(pdev);
  if (new_pen) {
    FormatCommand(pdev, "SP#d", pen);
    pdev->CurrentPen = pen;
  }
  if (new_width) {
    attributes.CurrentPenWidth = width;
    float millimetres = PixelsToMm(width, pdev->Resolution);
    const float minimum = GetMinimumPenWidth(*pdev->Definition) / 1000.0f;
    if (FloatGreater(minimum, millimetres)) millimetres = minimum;
    WriteSpoolText(pdev, "PW");
    WriteDecimal(pdev, millimetres);
  }
}

void SetStrokePen(PDEV* pdev, const POINTL* /*brush_origin: strokes are solid*/, BRUSHOBJ* stroke,
                  std::uint32_t rop, const LINEATTRS* line, XFORMOBJ* transform) {
  std::uint32_t colour = 0;
  GetBrushColour(pdev, stroke, &colour, nullptr, rop);
  float width = 1.0f;
  float scale = 1.0f;
  const bool scaled = GetPenWidth(&width, line, transform, &scale) == 1;
  SelectPen(pdev, static_cast<std::int32_t>(colour), width, ForegroundRop(rop) != kRopPatternCopy);
  SetLineAttributes(pdev, line, scaled ? &scale : nullptr);
  WriteMergeControl(pdev, ForegroundRop(rop));
}
