// Rectangles as HP-GL/2 fills: one rectangle with "RR"/"ER" at the pen, and the rectangles of a clip region
// as sub-polygons, as many per polygon as the plotter's polygon buffer takes.

#include <algorithm>

#include "fills/fills.h"
#include "output/output_stream.h"
#include "vector/path_output.h"
#include "vector/polygon_mode.h"
#include "vector/raster_operations.h"

namespace {

constexpr ULONG kRectanglesPerBatch = 8;
constexpr std::int64_t kPointsPerRectangle = 5;

// The engine's ENUMRECTS with room for one batch.
struct RectangleBatch {
  ULONG c;
  RECTL arcl[kRectanglesPerBatch];
};
static_assert(offsetof(RectangleBatch, arcl) == offsetof(ENUMRECTS, arcl));

// Fills the rectangles handed to it as sub-polygons, starting a new polygon when the plotter's limits
// would be passed.
class ClipRectangleFiller {
 public:
  ClipRectangleFiller(PDEV* pdev, const POINTL* brush_origin, BRUSHOBJ* fill, std::uint32_t rop,
                      const LINEATTRS* line, XFORMOBJ* transform, std::uint32_t path_mode)
      : pdev_(pdev), brush_origin_(brush_origin), fill_(fill), rop_(rop), line_(line), transform_(transform),
        path_mode_(path_mode) {
    RestartBudgets();
  }

  void Add(const RECTL& r, bool more_follow) {
    const POINTL corner{r.left, r.top};
    MoveToPoint(pdev_, corner);
    if (!open_) {
      open_ = true;
      polygon_start_ = corner;
      BeginPolygon(pdev_);
    }
    const POINTL outline[4] = {{r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
    POINTL reference = corner;
    BeginEncodedPolyline(pdev_);
    WritePointList(pdev_, outline, nullptr, &reference, 4, 1, 'D');
    --sub_polygons_left_;
    points_left_ -= kPointsPerRectangle;
    // A budget counts as used up when it cannot take one more rectangle whole.
    const bool room = sub_polygons_left_ > 0 && points_left_ >= kPointsPerRectangle;
    if (room && more_follow) {
      NextSubPolygon(pdev_, corner);
    } else {
      Finish();
    }
  }

  void Finish() {
    if (!open_) return;
    FinishPolygon(pdev_, polygon_start_, brush_origin_, fill_, nullptr, rop_, line_, transform_, path_mode_);
    open_ = false;
    RestartBudgets();
  }

 private:
  void RestartBudgets() {
    sub_polygons_left_ = pdev_->Definition->MaxSubPolygons;
    points_left_ = pdev_->Definition->MaxPolygonPoints;
  }

  PDEV* pdev_;
  const POINTL* brush_origin_;
  BRUSHOBJ* fill_;
  std::uint32_t rop_;
  const LINEATTRS* line_;
  XFORMOBJ* transform_;
  std::uint32_t path_mode_;
  bool open_ = false;
  POINTL polygon_start_{};
  std::int64_t sub_polygons_left_ = 0;
  std::int64_t points_left_ = 0;
};

}  // namespace

int FillRectangle(PDEV* pdev, const RECTL& rectangle, BRUSHOBJ* fill, BRUSHOBJ* stroke,
                  const POINTL* brush_origin, std::uint32_t rop, const LINEATTRS* line, XFORMOBJ* transform,
                  std::uint32_t path_mode) {
  if (rectangle.left == rectangle.right || rectangle.top == rectangle.bottom) return 1;
  SetPixelPlacement(pdev, RopReadsDestination(rop) ? 1 : 0);
  const LONG minimum = pdev->MinWindowSize;
  const SIZEL size{std::max(rectangle.right - rectangle.left, minimum),
                   std::max(rectangle.bottom - rectangle.top, minimum)};
  MoveToPoint(pdev, POINTL{rectangle.left, rectangle.top});
  FillPolygon(pdev, brush_origin, fill, stroke, rop, line, transform, &size, path_mode);
  return 1;
}

int FillClipRectangles(PDEV* pdev, CLIPOBJ* clip, const POINTL* brush_origin, BRUSHOBJ* fill, std::uint32_t rop,
                       const LINEATTRS* line, XFORMOBJ* transform, std::uint32_t path_mode) {
  if (clip == nullptr || clip->iDComplexity == DC_TRIVIAL) return 0;
  ClipRectangleFiller filler(pdev, brush_origin, fill, rop, line, transform, path_mode);
  if (clip->iDComplexity == DC_RECT) {
    if (IsJobFailed(*pdev)) return 1;
    filler.Add(clip->rclBounds, false);
    return 1;
  }
  CLIPOBJ_cEnumStart(clip, FALSE, CT_RECTANGLES, CD_ANY, 0);
  RectangleBatch batch{};
  BOOL more = TRUE;
  while (more) {
    if (IsJobFailed(*pdev)) return 1;
    more = CLIPOBJ_bEnum(clip, sizeof(batch), reinterpret_cast<ULONG*>(&batch));
    const ULONG count = std::min(batch.c, kRectanglesPerBatch);
    for (ULONG i = 0; i < count; ++i) filler.Add(batch.arcl[i], i + 1 < count || more);
  }
  filler.Finish();
  return 1;
}
