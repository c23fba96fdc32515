// The point writer takes POINTL; path points arrive as POINTFIX. They are copied in stack chunks so that no
// segment allocates and no object is read through a foreign type.

#include "vector/fix_points.h"

#include <algorithm>

#include "output/output_stream.h"

namespace {
// A multiple of 3, so that Bezier groups never straddle two chunks.
constexpr ULONG kChunkPoints = 192;
}  // namespace

void WriteFixPoints(PDEV* pdev, const POINTFIX* points, ULONG count, const POINTL* offset, int group,
                    char letter) {
  POINTL chunk[kChunkPoints];
  // The point writer keeps its reference in the points' own unit.
  POINTL reference{pdev->CurrentX * 16, pdev->CurrentY * 16};
  const bool decimal = letter >= 'a' && letter <= 'z';
  for (ULONG done = 0; done < count && !IsJobFailed(*pdev);) {
    const ULONG n = std::min(kChunkPoints, count - done);
    for (ULONG i = 0; i < n; ++i) chunk[i] = POINTL{points[done + i].x, points[done + i].y};
    // The decimal list separates its numbers; one list split in chunks must too.
    if (done != 0 && decimal) WriteSpoolText(pdev, ",");
    if (WritePointList(pdev, chunk, offset, &reference, static_cast<int>(n), group, letter) < 0) return;
    done += n;
  }
}
