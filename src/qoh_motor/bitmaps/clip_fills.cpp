// Fills of a clip area as HP-GL/2: rectangles, or the clip's outline as one polygon when that is shorter.

#include <algorithm>

#include "bitmaps/bitmap_writer.h"
#include "bitmaps/vector_bitmaps.h"
#include "fills/fills.h"
#include "output/output_stream.h"
#include "raster/raster_output.h"
#include "vector/path_output.h"

namespace {

constexpr ULONG kWhite = 0xFFFFFF;
constexpr ULONG kBlack = 0x000000;

bool CutTo(RECTL* r, const RECTL& bounds) {
  r->left = std::max(r->left, bounds.left);
  r->top = std::max(r->top, bounds.top);
  r->right = std::min(r->right, bounds.right);
  r->bottom = std::min(r->bottom, bounds.bottom);
  return r->left < r->right && r->top < r->bottom;
}

// The points of the clip region's outline.
std::int64_t CountPathPoints(CLIPOBJ* clip) {
  PATHOBJ* path = CLIPOBJ_ppoGetPath(clip);
  if (!path) return 0;
  std::int64_t points = 0;
  PATHDATA data{};
  PATHOBJ_vEnumStart(path);
  BOOL more = TRUE;
  while (more) {
    more = PATHOBJ_bEnum(path, &data);
    points += data.count;
  }
  EngDeletePath(path);
  return points;
}

}  // namespace

BOOL FillClipArea(PDEV* pdev, SURFOBJ* surface, CLIPOBJ* clip, const RECTL* target_rect, BRUSHOBJ* brush,
                  const POINTL* brush_origin, std::uint32_t rop4) {
  LeavePclMode(pdev);
  const RECTL whole{0, 0, surface->sizlBitmap.cx, surface->sizlBitmap.cy};
  const RECTL bounds = target_rect ? *target_rect : whole;
  if (clip == nullptr || clip->iDComplexity != DC_COMPLEX) {
    RECTL area = bounds;
    if (clip != nullptr && clip->iDComplexity == DC_RECT) {
      area = clip->rclBounds;
      if (target_rect && !CutTo(&area, *target_rect)) return TRUE;
    }
    return FillRectangle(pdev, area, brush, nullptr, brush_origin, rop4, nullptr, nullptr, kPathFill) ? TRUE : FALSE;
  }
  const std::vector<RECTL> pieces = ClipPieces(clip, bounds);
  const std::int64_t rectangles = static_cast<std::int64_t>(ClipPieces(clip, clip->rclBounds).size());
  if (8 * rectangles >= 2 * CountPathPoints(clip) + 6) {
    // The outline is shorter than the rectangles: one polygon inside a window around the area.
    RECTL window = bounds;
    if (!CutTo(&window, clip->rclBounds)) return TRUE;
    SetInputWindow(pdev, window);
    const int filled = OutputPath(pdev, nullptr, clip, nullptr, brush_origin, brush, nullptr, rop4, nullptr, nullptr,
                                  kPathFill);
    ResetInputWindow(pdev);
    return filled ? TRUE : FALSE;
  }
  for (const RECTL& piece : pieces) {
    if (IsJobFailed(*pdev)) break;
    if (!FillRectangle(pdev, piece, brush, nullptr, brush_origin, rop4, nullptr, nullptr, kPathFill)) return FALSE;
  }
  return TRUE;
}

BOOL FillSolidRop(PDEV* pdev, SURFOBJ* surface, CLIPOBJ* clip, const RECTL& rectangle, std::uint32_t rop3) {
  BRUSHOBJ solid{};
  solid.iSolidColor = rop3 == 0x00 ? kWhite : kBlack;
  return FillClipArea(pdev, surface, clip, &rectangle, &solid, nullptr, rop3 * 0x101);
}
