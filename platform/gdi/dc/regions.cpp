// Regions and the clip region of a device context.

#include <algorithm>

#include "base/winerror.h"
#include "gdi/dc/mapping.h"
#include "gdi/dc/region_ops.h"

using namespace winplat;
using namespace winplat::gdi::dc;

namespace {

// Wraps the rectangles in a new RegionObject and registers it as a GDI object, returning its
// handle; the rectangles are stored exactly as passed, so callers hand over already banded lists.
HRGN make_region(std::vector<RECTL> rects) {
  auto region = std::make_shared<RegionObject>();
  region->rects = std::move(rects);
  return static_cast<HRGN>(insert_gdi_object(std::move(region)));
}

// Callers treat a null result as a handle that names no region and report ERROR_INVALID_HANDLE.
std::shared_ptr<RegionObject> region_of(HRGN region) { return lookup_gdi_object_as<RegionObject>(region); }

// Lets each region function set the last error and return ERROR in one statement.
int fail(DWORD error) {
  SetLastError(error);
  return ERROR;
}

}  // namespace

HRGN WINAPI CreateRectRgn(int x1, int y1, int x2, int y2) {
  // Orders the corners so that swapped arguments give the same rectangle, e.g. (10, 5, 2, 8)
  // becomes {2, 5, 10, 8}.
  const RECTL r{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  return make_region(winplat::gdi::region_from({r}));
}

HRGN WINAPI CreateRectRgnIndirect(const RECT* lprect) {
  if (!lprect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom);
}

HRGN WINAPI CreatePolygonRgn(const POINT* pptl, int cPoint, int iMode) {
  // A polygon needs at least two points and one of the two fill modes; anything else is refused
  // before any point is copied.
  if (!pptl || cPoint < 2 || (iMode != ALTERNATE && iMode != WINDING)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<POINTL> polygon;
  // polygon_region takes POINTL, so the caller's POINT array is copied point by point.
  for (int i = 0; i < cPoint; ++i) polygon.push_back(POINTL{pptl[i].x, pptl[i].y});
  return make_region(polygon_region({polygon}, iMode));
}

int WINAPI CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode) {
  auto target = region_of(hrgnDst);
  auto first = region_of(hrgnSrc1);
  // Both handles are checked before the mode, so a bad handle reports ERROR_INVALID_HANDLE even
  // when the mode is also bad.
  if (!target || !first) return fail(ERROR_INVALID_HANDLE);
  // The modes RGN_AND through RGN_COPY are consecutive, so one range check covers all five.
  if (iMode < RGN_AND || iMode > RGN_COPY) return fail(ERROR_INVALID_PARAMETER);
  if (iMode == RGN_COPY) {
    target->rects = first->rects;
  } else {
    // The second source is looked up only when the mode uses it, so RGN_COPY accepts any hrgnSrc2,
    // including null.
    auto second = region_of(hrgnSrc2);
    if (!second) return fail(ERROR_INVALID_HANDLE);
    // combine_regions builds a new list before the assignment, so the destination may also be one
    // of the sources.
    target->rects = combine_regions(first->rects, second->rects, iMode);
  }
  return region_kind(target->rects);
}

int WINAPI GetRgnBox(HRGN hrgn, LPRECT lprc) {
  const auto region = region_of(hrgn);
  if (!region) return fail(ERROR_INVALID_HANDLE);
  if (!lprc) return fail(ERROR_INVALID_PARAMETER);
  *lprc = RECT{};
  // An empty region leaves the box at all zeros.
  for (std::size_t i = 0; i < region->rects.size(); ++i) {
    const RECTL& r = region->rects[i];
    // The first rectangle seeds the box, so a region away from the origin is not stretched to 0,0;
    // e.g. one rectangle {5, 5, 10, 10} gives that box and not {0, 0, 10, 10}.
    if (i == 0) {
      *lprc = RECT{r.left, r.top, r.right, r.bottom};
      continue;
    }
    lprc->left = std::min(lprc->left, r.left);
    lprc->top = std::min(lprc->top, r.top);
    lprc->right = std::max(lprc->right, r.right);
    lprc->bottom = std::max(lprc->bottom, r.bottom);
  }
  return region_kind(region->rects);
}

int WINAPI ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode) {
  auto dc = dc_of(hdc);
  // An unknown context fails without setting a last error, unlike the other failures here.
  if (!dc) return ERROR;
  if (mode < RGN_AND || mode > RGN_COPY) return fail(ERROR_INVALID_PARAMETER);
  auto& clip = dc->state.clip;
  if (!hrgn) {
    // Only RGN_COPY may take no region: it removes the clip region.
    if (mode != RGN_COPY) return fail(ERROR_INVALID_PARAMETER);
    clip.reset();
    return SIMPLEREGION;
  }
  auto region = region_of(hrgn);
  if (!region) return fail(ERROR_INVALID_HANDLE);
  // RGN_COPY replaces the clip; intersecting with no clip yet keeps the region as it is given.
  if (mode == RGN_COPY || (!clip && mode == RGN_AND)) {
    clip = region->rects;
  } else if (clip) {
    clip = combine_regions(*clip, region->rects, mode);
  } else if (mode == RGN_OR || mode == RGN_XOR || mode == RGN_DIFF) {
    // Without a clip region the whole surface is visible: combining starts from it.
    const SIZEL size = surface_size(*dc);
    clip = combine_regions({RECTL{0, 0, size.cx, size.cy}}, region->rects, mode);
  }
  // By now clip is always set: with a clip every mode takes one of the first two branches, and
  // without one RGN_COPY and RGN_AND take the first and the other three take the third.
  return region_kind(*clip);
}

int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn) { return ExtSelectClipRgn(hdc, hrgn, RGN_COPY); }

int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = dc_of(hdc);
  if (!dc) return ERROR;
  // The arguments are mapped through the context's state into device pixels, the units of the
  // clip.
  const RECTL box = to_device(dc->state, RECT{left, top, right, bottom});
  const std::vector<RECTL> rect = winplat::gdi::region_from({box});
  // Without a clip region the rectangle becomes the clip as it is, not intersected with the
  // surface.
  dc->state.clip = dc->state.clip ? combine_regions(*dc->state.clip, rect, RGN_AND) : rect;
  return region_kind(*dc->state.clip);
}
