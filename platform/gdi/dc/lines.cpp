// Lines and curves: MoveToEx, LineTo, Polyline, PolylineTo, PolyBezier, PolyBezierTo and Arc.

#include "base/winerror.h"
#include "gdi/dc/figures.h"
#include "gdi/dc/mapping.h"
#include "gdi/dc/window_records.h"

using namespace winplat::gdi::dc;

namespace {

BOOL invalid() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

// Draws `count` points as one figure; the "To" forms start at the current position and move it to the end.
// A window's context logs the bounds of the points (with the current position for the "To" forms) and
// the pen's colour.
BOOL draw_points(HDC hdc, const char* operation, const POINT* points, std::size_t count, bool bezier,
                 bool from_current) {
  auto dc = dc_of(hdc);
  if (!dc) return FALSE;
  const std::size_t minimum = from_current ? (bezier ? 3 : 1) : (bezier ? 4 : 2);
  if (!points || count < minimum || (bezier && (count - (from_current ? 0 : 1)) % 3 != 0)) return invalid();
  std::vector<POINT> all;
  if (from_current) all.push_back(dc->state.position);
  all.insert(all.end(), points, points + count);
  if (record_on_window(*dc, operation, bounds_of_points(all.data(), all.size()), pen_color(*dc))) {
    if (from_current) dc->state.position = points[count - 1];
    return TRUE;
  }
  Steps steps;
  if (from_current) {
    // Outside a path the figure starts at the current position; inside, it continues the open figure.
    if (dc->path_state != DeviceContext::PathState::open)
      steps = point_steps(dc->state, &dc->state.position, 1, false, false);
    const Steps rest = point_steps(dc->state, points, count, bezier, true);
    steps.insert(steps.end(), rest.begin(), rest.end());
  } else {
    steps = point_steps(dc->state, points, count, bezier, false);
  }
  const BOOL drawn = draw_figure(*dc, steps, true, false);
  if (drawn && from_current) dc->state.position = points[count - 1];
  return drawn;
}

}  // namespace

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
  auto dc = dc_of(hdc);
  if (!dc) return FALSE;
  if (lppt) *lppt = dc->state.position;
  dc->state.position = POINT{x, y};
  if (dc->path_state == DeviceContext::PathState::open) {
    PathStep move;
    move.points[0] = to_device_fix(dc->state, dc->state.position);
    dc->path.push_back(move);
  }
  return TRUE;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
  auto dc = dc_of(hdc);
  if (!dc) return FALSE;
  // A window's log keeps the line's two ends as they are, start first.
  const POINT start = dc->state.position;
  if (record_on_window(*dc, "LineTo", RECT{start.x, start.y, x, y}, pen_color(*dc))) {
    dc->state.position = POINT{x, y};
    return TRUE;
  }
  const POINT end{x, y};
  return draw_points(hdc, "LineTo", &end, 1, false, true);
}

BOOL WINAPI Polyline(HDC hdc, const POINT* apt, int cpt) {
  return cpt < 0 ? invalid() : draw_points(hdc, "Polyline", apt, static_cast<std::size_t>(cpt), false, false);
}

BOOL WINAPI PolylineTo(HDC hdc, const POINT* apt, DWORD cpt) {
  return draw_points(hdc, "PolylineTo", apt, cpt, false, true);
}

BOOL WINAPI PolyBezier(HDC hdc, const POINT* apt, DWORD cpt) {
  return draw_points(hdc, "PolyBezier", apt, cpt, true, false);
}

BOOL WINAPI PolyBezierTo(HDC hdc, const POINT* apt, DWORD cpt) {
  return draw_points(hdc, "PolyBezierTo", apt, cpt, true, true);
}

BOOL WINAPI Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  auto dc = dc_of(hdc);
  if (!dc) return FALSE;
  if (record_on_window(*dc, "Arc", RECT{x1, y1, x2, y2}, pen_color(*dc))) return TRUE;
  return draw_figure(*dc, arc_steps(dc->state, RECT{x1, y1, x2, y2}, POINT{x3, y3}, POINT{x4, y4}), true, false);
}
