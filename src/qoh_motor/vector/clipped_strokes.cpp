// Strokes through a complex clip: the engine cuts the path into the runs of each line that lie inside the
// clip, and each run becomes one short encoded line.

#include <cstddef>
#include <cstdlib>

#include "fills/fills.h"
#include "output/output_stream.h"
#include "vector/fix_points.h"
#include "vector/path_output.h"

namespace {

// The engine's CLIPLINE with room for 51 runs.
constexpr ULONG kClipLineBytes = 432;
constexpr ULONG kRunsPerBuffer = (kClipLineBytes - offsetof(CLIPLINE, arun)) / sizeof(RUN);
static_assert(kRunsPerBuffer == 51);

struct LineAxes {
  bool major_is_x;
  LONG major_sign, minor_sign;
  LONG major_delta, minor_delta;  // magnitudes
};

LineAxes AxesOf(const CLIPLINE& line) {
  const LONG dx = line.ptfxB.x - line.ptfxA.x;
  const LONG dy = line.ptfxB.y - line.ptfxA.y;
  const bool major_is_x = std::labs(dx) >= std::labs(dy);
  const LONG major = major_is_x ? dx : dy;
  const LONG minor = major_is_x ? dy : dx;
  return LineAxes{major_is_x, major < 0 ? -1 : 1, minor < 0 ? -1 : 1, static_cast<LONG>(std::labs(major)),
                  static_cast<LONG>(std::labs(minor))};
}

// The point `index` pixels along the line from its first end, in 28.4.
POINTFIX PointAlong(const CLIPLINE& line, const LineAxes& axes, LONG index) {
  const LONG major = 16 * index * axes.major_sign;
  const LONG minor = axes.major_delta != 0
                         ? MulDiv(16 * index * axes.minor_sign, axes.minor_delta, axes.major_delta)
                         : 0;
  if (axes.major_is_x) return POINTFIX{line.ptfxA.x + major, line.ptfxA.y + minor};
  return POINTFIX{line.ptfxA.x + minor, line.ptfxA.y + major};
}

void WriteRuns(PDEV* pdev, const CLIPLINE& line, const RUN* runs) {
  const LineAxes axes = AxesOf(line);
  const ULONG count = line.c < kRunsPerBuffer ? line.c : kRunsPerBuffer;
  for (ULONG i = 0; i < count && !IsJobFailed(*pdev); ++i) {
    const POINTFIX start = PointAlong(line, axes, runs[i].iStart);
    const POINTFIX stop = PointAlong(line, axes, runs[i].iStop);
    MoveToPoint(pdev, RoundFixPoint(stop));
    BeginEncodedPolyline(pdev);
    WriteFixPoints(pdev, &start, 1, nullptr, 1, 'F');
  }
}

}  // namespace

int StrokeClippedPath(PDEV* pdev, SURFOBJ* surface, CLIPOBJ* clip, PATHOBJ* path, const POINTL* brush_origin,
                      BRUSHOBJ* stroke, std::uint32_t rop, LINEATTRS* line, XFORMOBJ* transform) {
  if (path == nullptr || IsRopSupported(pdev, rop, kPathStroke) == 0 || (path->fl & PO_BEZIERS) != 0) return 0;
  if (line != nullptr && (line->fl & LA_GEOMETRIC) != 0) {
    if (line->pstyle != nullptr && line->cstyle != 0) return 0;
    float width = 0.0f;
    float scale = 1.0f;
    GetPenWidth(&width, line, transform, &scale);
    if (FloatGreater(width, pdev->LineAttributes.WideLineWidth)) return 0;
  }
  SetStrokePen(pdev, brush_origin, stroke, rop, line, transform);

  alignas(CLIPLINE) std::byte buffer[kClipLineBytes];
  auto* clip_line = reinterpret_cast<CLIPLINE*>(buffer);
  // The runs lie behind the record's one-element array, inside the buffer.
  const auto* runs = reinterpret_cast<const RUN*>(buffer + offsetof(CLIPLINE, arun));
  PATHOBJ_vEnumStartClipLines(path, clip, surface, line);
  BOOL more = TRUE;
  while (more && !IsJobFailed(*pdev)) {
    more = PATHOBJ_bEnumClipLines(path, kClipLineBytes, clip_line);
    WriteRuns(pdev, *clip_line, runs);
  }
  return 1;
}
