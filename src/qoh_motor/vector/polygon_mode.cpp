// HP-GL/2 polygon mode around the path and clip-rectangle writers.

#include "vector/polygon_mode.h"

#include "fills/fills.h"
#include "output/output_stream.h"

void SelectSolidLines(PDEV* pdev) {
  if (pdev->LineAttributes.LineTypeState == kLineTypeSolid) return;
  pdev->LineAttributes.LineTypeState = kLineTypeSolid;
  EndEncodedPolyline(pdev);
  WriteSpoolText(pdev, "LT");
}

void BeginPolygon(PDEV* pdev) {
  EndEncodedPolyline(pdev);
  WriteSpoolText(pdev, "PM0");
}

void NextSubPolygon(PDEV* pdev, const POINTL& start) {
  EndEncodedPolyline(pdev);
  WriteSpoolText(pdev, "PM1");
  pdev->CurrentX = start.x;
  pdev->CurrentY = start.y;
}

void FinishPolygon(PDEV* pdev, const POINTL& start, const POINTL* brush_origin, BRUSHOBJ* fill,
                   BRUSHOBJ* stroke, std::uint32_t rop, const LINEATTRS* line, XFORMOBJ* transform,
                   std::uint32_t path_mode) {
  EndEncodedPolyline(pdev);
  WriteSpoolText(pdev, "PM2");
  SelectSolidLines(pdev);
  FillPolygon(pdev, brush_origin, fill, stroke, rop, line, transform, nullptr, path_mode);
  // HP-GL/2 puts the pen back where the polygon began.
  pdev->CurrentX = start.x;
  pdev->CurrentY = start.y;
}
