// The open HP-GL/2 segment: an encoded polyline "PE" or a relative Bezier "BR", and pen-up moves inside
// "PE". Every writer that starts another instruction closes an open "PE" first.

#include "output/output_stream.h"
#include "output/wrapping_math.h"

namespace {
constexpr std::uint8_t kNoSegment = 0;
constexpr std::uint8_t kBezierSegment = 1;
constexpr std::uint8_t kEncodedSegment = 2;
}  // namespace

void BeginBezier(PDEV* pdev) {
  EndEncodedPolyline(pdev);
  if (pdev->SegmentMode == kBezierSegment) {
    WriteSpoolText(pdev, ",");
    return;
  }
  if (!pdev->PenIsDown) {
    WriteSpoolText(pdev, "PD");
    pdev->PenIsDown = 1;
  }
  WriteSpoolText(pdev, "BR");
  pdev->SegmentMode = kBezierSegment;
}

void BeginEncodedPolyline(PDEV* pdev) {
  if (pdev->SegmentMode == kEncodedSegment) return;
  WriteSpoolText(pdev, "PE");
  pdev->SegmentMode = kEncodedSegment;
  pdev->PenIsDown = 1;
}

void EndEncodedPolyline(PDEV* pdev) {
  if (pdev->SegmentMode != kEncodedSegment) return;
  WriteSpoolText(pdev, ";");
  pdev->SegmentMode = kNoSegment;
}

void MoveEncodedRelative(PDEV* pdev, std::int32_t dx, std::int32_t dy) {
  BeginEncodedPolyline(pdev);
  pdev->PenIsDown = 0;
  FormatCommand(pdev, "<#D#D", dx, dy);
}

void MoveToPoint(PDEV* pdev, const POINTL& point) {
  MoveEncodedRelative(pdev, WrappingSubtract(point.x, pdev->CurrentX), WrappingSubtract(point.y, pdev->CurrentY));
  pdev->CurrentX = point.x;
  pdev->CurrentY = point.y;
}

// The anchor corner stays where the page set-up put it ("AC0,0").
void WriteAnchorCorner(PDEV*) {}
