// Engine paths as HP-GL/2: strokes as encoded polylines and relative Beziers, fills in polygon mode, clipped
// by the input window for a rectangle clip; clip regions filled by their outline or, over the plotter's
// limits, by their rectangles.

#include "fills/fills.h"
#include "output/output_stream.h"
#include "raster/raster_output.h"
#include "vector/fix_points.h"
#include "vector/path_output.h"
#include "vector/polygon_mode.h"
#include "vector/raster_operations.h"

namespace {

struct PathCounts {
  ULONG points = 0;
  ULONG sub_paths = 0;
};

PathCounts CountPath(PATHOBJ* path) {
  PathCounts counts;
  PATHOBJ_vEnumStart(path);
  PATHDATA data{};
  BOOL more = TRUE;
  while (more) {
    more = PATHOBJ_bEnum(path, &data);
    counts.points += data.count;
    if ((data.flags & PD_ENDSUBPATH) != 0) ++counts.sub_paths;
  }
  return counts;
}

// The second pass: one record after the other, as strokes or into the polygon buffer.
class PathRecordWriter {
 public:
  PathRecordWriter(PDEV* pdev, const POINTL& origin, bool polygon) : pdev_(pdev), origin_(origin), polygon_(polygon) {}

  // Answers false when the job failed before all records were written.
  bool WriteAll(PATHOBJ* path) {
    PATHOBJ_vEnumStart(path);
    PATHDATA data{};
    BOOL more = TRUE;
    while (more) {
      if (IsJobFailed(*pdev_)) return false;
      more = PATHOBJ_bEnum(path, &data);
      WriteRecord(data, more != FALSE);
    }
    return !IsJobFailed(*pdev_);
  }

  const POINTL& polygon_start() const { return polygon_start_; }

 private:
  void WriteRecord(const PATHDATA& data, bool more) {
    const POINTFIX* points = data.pptfx;
    ULONG count = data.count;
    if (count == 0) return;
    if ((data.flags & PD_BEGINSUBPATH) != 0 || first_) {
      StartSubPath(points[0]);
      ++points;
      --count;
    }
    if (count != 0) {
      if ((data.flags & PD_BEZIERS) != 0) {
        BeginBezier(pdev_);
        WriteFixPoints(pdev_, points, count, &origin_, 3, 'f');
      } else {
        BeginEncodedPolyline(pdev_);
        WriteFixPoints(pdev_, points, count, &origin_, 1, 'F');
      }
    }
    if ((data.flags & PD_ENDSUBPATH) != 0) EndSubPath((data.flags & PD_CLOSEFIGURE) != 0, more);
  }

  void StartSubPath(const POINTFIX& first_point) {
    start_ = POINTFIX{first_point.x + origin_.x, first_point.y + origin_.y};
    const POINTL target = RoundFixPoint(start_);
    // Strokes continue without a move where the previous sub-path ended.
    if (first_ || polygon_ || target.x != pdev_->CurrentX || target.y != pdev_->CurrentY) {
      MoveToPoint(pdev_, target);
    }
    if (polygon_ && first_) {
      polygon_start_ = target;
      BeginPolygon(pdev_);
    }
    first_ = false;
  }

  void EndSubPath(bool closed, bool more) {
    const POINTL start = RoundFixPoint(start_);
    if (closed) {
      BeginEncodedPolyline(pdev_);
      WriteFixPoints(pdev_, &start_, 1, nullptr, 1, 'F');
    }
    if (!polygon_) return;
    if (!closed) MoveToPoint(pdev_, start);
    if (more) NextSubPolygon(pdev_, start);
  }

  PDEV* pdev_;
  const POINTL origin_;  // 28.4
  const bool polygon_;
  bool first_ = true;
  POINTFIX start_{};  // of the current sub-path, origin included
  POINTL polygon_start_{};
};

}  // namespace

int OutputPath(PDEV* pdev, const POINTL* origin, CLIPOBJ* clip, PATHOBJ* path, const POINTL* brush_origin,
               BRUSHOBJ* fill, BRUSHOBJ* stroke, std::uint32_t rop, const LINEATTRS* line, XFORMOBJ* transform,
               std::uint32_t path_mode) {
  LeavePclMode(pdev);
  if (IsRopSupported(pdev, rop, path_mode) == 0) return 0;
  if ((path_mode & kPathWinding) != 0 && !HasPlotFlag(*pdev->Definition, kPlotWindingFill)) return 0;

  const BYTE complexity = clip != nullptr ? clip->iDComplexity : static_cast<BYTE>(DC_TRIVIAL);
  bool borrowed = false;
  bool window = false;
  if (complexity == DC_COMPLEX) {
    if (path != nullptr) return 0;
    path = CLIPOBJ_ppoGetPath(clip);
    if (path == nullptr) return 0;
    borrowed = true;
  } else if (complexity == DC_RECT) {
    if (path == nullptr) {
      return FillRectangle(pdev, clip->rclBounds, fill, stroke, brush_origin, rop, line, transform, path_mode);
    }
    window = true;
  } else if (path == nullptr) {
    // Unclipped: the region is the clip's bounds, or nothing at all without a clip.
    if (clip == nullptr) return 1;
    return FillRectangle(pdev, clip->rclBounds, fill, stroke, brush_origin, rop, line, transform, path_mode);
  }

  const POINTL origin_fix = origin != nullptr ? POINTL{origin->x * 16, origin->y * 16} : POINTL{0, 0};
  const PathCounts counts = CountPath(path);
  const ULONG curves = path->cCurves;
  if (counts.points == 0) {
    if (borrowed) EngDeletePath(path);
    return 1;
  }

  const PlotterDefinition& definition = *pdev->Definition;
  const bool over_limits = counts.sub_paths > definition.MaxSubPolygons || curves > definition.MaxPolygonPoints;
  const bool polygon = (path_mode & kPathFill) != 0;
  // A declined path leaves the plotter's state alone.
  if (polygon && over_limits && !borrowed) return 0;
  SetPixelPlacement(pdev, RopReadsDestination(rop) ? 1 : 0);
  if (borrowed && over_limits) {
    EngDeletePath(path);
    return FillClipRectangles(pdev, clip, brush_origin, fill, rop, line, transform, path_mode);
  }
  if (!polygon) SetStrokePen(pdev, brush_origin, stroke, rop, line, transform);

  if (window) SetInputWindow(pdev, clip->rclBounds);
  PathRecordWriter writer(pdev, origin_fix, polygon);
  if (writer.WriteAll(path) && polygon) {
    FinishPolygon(pdev, writer.polygon_start(), brush_origin, fill, stroke, rop, line, transform, path_mode);
  }
  if (window) ResetInputWindow(pdev);
  if (borrowed) EngDeletePath(path);
  return 1;
}
