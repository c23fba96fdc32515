// The path bracket: BeginPath, EndPath, CloseFigure, AbortPath, and StrokePath, FillPath and
// StrokeAndFillPath, which draw the finished path and discard it.

#include "base/winerror.h"
#include "gdi/dc/figures.h"
#include "gdi/dc/window_records.h"

using namespace winplat::gdi::dc;
using PathState = DeviceContext::PathState;

namespace {

// The device context with its path in the needed state, or null with ERROR_CAN_NOT_COMPLETE.
std::shared_ptr<DeviceContext> with_path(HDC hdc, PathState needed) {
  auto dc = dc_of(hdc);
  if (dc && dc->path_state != needed) {
    SetLastError(ERROR_CAN_NOT_COMPLETE);
    return nullptr;
  }
  return dc;
}

// The device pixels the path's points span.
RECT path_bounds(const Steps& path) {
  std::vector<POINT> points;
  for (const PathStep& step : path) {
    const int count = step.kind == PathStep::bezier ? 3 : step.kind == PathStep::close ? 0 : 1;
    for (int i = 0; i < count; ++i) points.push_back(POINT{step.points[i].x >> 4, step.points[i].y >> 4});
  }
  return bounds_of_points(points.data(), points.size());
}

BOOL draw_path(HDC hdc, const char* operation, bool stroke, bool fill) {
  auto dc = with_path(hdc, PathState::closed);
  if (!dc) return FALSE;
  if (!dc->draws_pixels() && !dc->window) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  const Steps path = std::move(dc->path);
  dc->path.clear();
  dc->path_state = PathState::none;
  // A window's log gives the path's bounds in device pixels.
  if (record_on_window(*dc, operation, path_bounds(path), fill ? brush_color(*dc) : pen_color(*dc))) return TRUE;
  return render_steps(*dc, path, stroke, fill);
}

}  // namespace

BOOL WINAPI BeginPath(HDC hdc) {
  auto dc = dc_of(hdc);
  if (!dc) return FALSE;
  dc->path.clear();
  dc->path_state = PathState::open;
  return TRUE;
}

BOOL WINAPI EndPath(HDC hdc) {
  auto dc = with_path(hdc, PathState::open);
  if (!dc) return FALSE;
  dc->path_state = PathState::closed;
  return TRUE;
}

BOOL WINAPI CloseFigure(HDC hdc) {
  auto dc = with_path(hdc, PathState::open);
  if (!dc) return FALSE;
  if (dc->path.empty() || dc->path.back().kind == PathStep::close) {
    SetLastError(ERROR_CAN_NOT_COMPLETE);
    return FALSE;
  }
  dc->path.push_back(PathStep{PathStep::close, {}});
  return TRUE;
}

BOOL WINAPI AbortPath(HDC hdc) {
  auto dc = dc_of(hdc);
  if (!dc) return FALSE;
  dc->path.clear();
  dc->path_state = PathState::none;
  return TRUE;
}

BOOL WINAPI StrokePath(HDC hdc) { return draw_path(hdc, "StrokePath", true, false); }
BOOL WINAPI FillPath(HDC hdc) { return draw_path(hdc, "FillPath", false, true); }
BOOL WINAPI StrokeAndFillPath(HDC hdc) { return draw_path(hdc, "StrokeAndFillPath", true, true); }
