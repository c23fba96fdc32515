// Closed shapes, outlined with the pen and filled with the brush: Polygon, PolyPolygon, Rectangle,
// RoundRect and Ellipse.

#include "base/winerror.h"
#include "gdi/dc/figures.h"
#include "gdi/dc/window_records.h"

using namespace winplat::gdi::dc;

namespace {

// Sets ERROR_INVALID_PARAMETER and returns FALSE so parameter checks can fail in one statement.
BOOL invalid() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

// A window's context logs the shape with its bounds (logical units) and the brush's colour.
template <class MakeSteps>
BOOL draw_shape(HDC hdc, const char* operation, const RECT& bounds, MakeSteps make) {
  auto dc = dc_of(hdc);
  if (!dc) return FALSE;
  // A window's context only logs the shape and reports success; nothing is drawn.
  if (record_on_window(*dc, operation, bounds, brush_color(*dc))) return TRUE;
  // The step builder runs only for contexts that draw, and it receives the state current at the
  // time of the call.
  return draw_figure(*dc, make(dc->state), true, true);
}

}  // namespace

BOOL WINAPI PolyPolygon(HDC hdc, const POINT* apt, const INT* asz, int csz) {
  if (!apt || !asz || csz <= 0) return invalid();
  // Every polygon needs at least two points; all counts are checked before they are summed.
  for (int i = 0; i < csz; ++i)
    if (asz[i] < 2) return invalid();
  std::size_t total = 0;
  // The polygons follow one another in apt, so the total count spans every point and gives the
  // bounds of all polygons together.
  for (int i = 0; i < csz; ++i) total += static_cast<std::size_t>(asz[i]);
  // A single polygon is logged as "Polygon", which also covers calls made through Polygon.
  return draw_shape(hdc, csz == 1 ? "Polygon" : "PolyPolygon", bounds_of_points(apt, total), [&](const DcState& state) {
    Steps steps;
    const POINT* points = apt;
    for (int i = 0; i < csz; ++i) {
      const Steps figure = point_steps(state, points, static_cast<std::size_t>(asz[i]), false, false);
      steps.insert(steps.end(), figure.begin(), figure.end());
      // Each polygon is closed on its own, so its last point joins its own first point and not the
      // next polygon.
      steps.push_back(PathStep{PathStep::close, {}});
      // Moves to the next polygon's first point.
      points += asz[i];
    }
    return steps;
  });
}

BOOL WINAPI Polygon(HDC hdc, const POINT* apt, int cpt) { return PolyPolygon(hdc, apt, &cpt, 1); }

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  return draw_shape(hdc, "Rectangle", RECT{left, top, right, bottom}, [&](const DcState& state) { return rectangle_steps(state, RECT{left, top, right, bottom}); });
}

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  return draw_shape(hdc, "Ellipse", RECT{left, top, right, bottom}, [&](const DcState& state) { return ellipse_steps(state, RECT{left, top, right, bottom}); });
}

BOOL WINAPI RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  return draw_shape(hdc, "RoundRect", RECT{left, top, right, bottom}, [&](const DcState& state) {
    return round_rect_steps(state, RECT{left, top, right, bottom}, width, height);
  });
}
