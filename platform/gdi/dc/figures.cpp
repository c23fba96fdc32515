// Figures as path steps, and drawing them through the device.

#include "gdi/dc/figures.h"

#include <algorithm>
#include <cmath>

#include "base/winerror.h"
#include "gdi/dc/mapping.h"
#include "gdi/dc/render.h"

namespace winplat::gdi::dc {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Converts device pixels to 28.4 fixed point by scaling by 16 and rounding to the nearest step:
// 2.53 px becomes 40.48, which rounds to 40 (2.5 px).
POINTFIX fix_of(double x, double y) { return POINTFIX{static_cast<FIX>(std::lround(x * 16)), static_cast<FIX>(std::lround(y * 16))}; }

// Points the kind does not use stay value-initialised to zero. A move or line reads points[0], a
// Bézier reads all three, and a close reads none.
PathStep step(PathStep::Kind kind, POINTFIX a, POINTFIX b = {}, POINTFIX c = {}) {
  PathStep s;
  s.kind = kind;
  s.points[0] = a;
  s.points[1] = b;
  s.points[2] = c;
  return s;
}

// The device box of a logical rectangle, in device pixels, its right and bottom edges moved in by one
// pixel: a shape covers the pixels from its left up to, not including, its right edge.
struct Box {
  double left, top, right, bottom;
};
// Both corners go through the mapping, and min/max put them in order, so a flipped mapping or
// reversed corners still give left <= right. With an identity mapping, (0,0)-(10,10) gives left 0
// and right 10 - 1 = 9.
Box device_box(const DcState& state, const RECT& box) {
  const POINTFIX a = to_device_fix(state, POINT{box.left, box.top});
  const POINTFIX b = to_device_fix(state, POINT{box.right, box.bottom});
  return Box{std::min(a.x, b.x) / 16.0, std::min(a.y, b.y) / 16.0, std::max(a.x, b.x) / 16.0 - 1,
             std::max(a.y, b.y) / 16.0 - 1};
}

// Appends an elliptical arc around (cx, cy) with radii (rx, ry), from angle `from` over `sweep` radians
// (positive: counterclockwise on the page, y growing downwards), in Béziers of at most a quarter turn.
void add_arc(Steps& steps, double cx, double cy, double rx, double ry, double from, double sweep, bool move_first) {
  // Splits the sweep into equal pieces of at most a quarter turn. The 1e-9 keeps an exact multiple
  // from gaining a piece: 2π gives 4 pieces and π/2 gives 1, and a zero sweep still gives one
  // piece.
  const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 2) - 1e-9)));
  const double piece = sweep / pieces;
  // This is the usual control-point distance for fitting a cubic Bézier to a circular arc, about
  // 0.5523 for a quarter turn. It turns negative with a negative sweep, so clockwise arcs work
  // too.
  const double k = 4.0 / 3.0 * std::tan(piece / 4);
  // Subtracting the sine turns positive angles counterclockwise on a page whose y grows downwards.
  auto at = [&](double angle) { return std::pair{cx + rx * std::cos(angle), cy - ry * std::sin(angle)}; };
  // Callers that chain arcs after lines in one figure pass false, so the arc continues from the
  // last point.
  if (move_first) {
    const auto [x, y] = at(from);
    steps.push_back(step(PathStep::move, fix_of(x, y)));
  }
  for (int i = 0; i < pieces; ++i) {
    const double a0 = from + piece * i, a1 = a0 + piece;
    const auto [x0, y0] = at(a0);
    const auto [x1, y1] = at(a1);
    // The derivative of at() is (-rx sin a, -ry cos a). c1 steps forward along it from the start
    // point, and c2 steps back along it from the end point.
    const POINTFIX c1 = fix_of(x0 - k * rx * std::sin(a0), y0 - k * ry * std::cos(a0));
    const POINTFIX c2 = fix_of(x1 + k * rx * std::sin(a1), y1 + k * ry * std::cos(a1));
    steps.push_back(step(PathStep::bezier, c1, c2, fix_of(x1, y1)));
  }
}

// Control points are included, and a Bézier lies inside their hull, so the box covers the whole
// curve. Empty steps give a box at the origin.
RECTL bounds_of(const Steps& steps, double margin) {
  FIX left = 0, top = 0, right = 0, bottom = 0;
  bool any = false;
  for (const PathStep& s : steps) {
    const int count = s.kind == PathStep::bezier ? 3 : s.kind == PathStep::close ? 0 : 1;
    for (int i = 0; i < count; ++i) {
      const POINTFIX p = s.points[i];
      left = any ? std::min(left, p.x) : p.x;
      top = any ? std::min(top, p.y) : p.y;
      right = any ? std::max(right, p.x) : p.x;
      bottom = any ? std::max(bottom, p.y) : p.y;
      any = true;
    }
  }
  // The margin is rounded up, so a pen 3 pixels wide (margin 1.5) widens each side by 2.
  const auto extra = static_cast<LONG>(std::ceil(margin));
  // Right and bottom are rounded up to whole pixels, and one more is added to make them exclusive.
  // For example, right = 40 (2.5 px) gives (55 >> 4) + 1 = 4.
  return RECTL{(left >> 4) - extra, (top >> 4) - extra, ((right + 15) >> 4) + 1 + extra,
               ((bottom + 15) >> 4) + 1 + extra};
}

// Returns false for an empty path and after a close, so a figure with no move must then start with
// one.
bool in_open_figure(const Steps& path) { return !path.empty() && path.back().kind != PathStep::close; }

}  // namespace

Steps point_steps(const DcState& state, const POINT* points, std::size_t count, bool bezier, bool continue_figure) {
  Steps steps;
  std::size_t i = 0;
  // This consumes the first point as the move. With continue_figure set, every point becomes a
  // line or Bézier target instead.
  if (!continue_figure && count > 0) steps.push_back(step(PathStep::move, to_device_fix(state, points[i++])));
  if (bezier) {
    // A trailing group of fewer than 3 points is dropped.
    for (; i + 3 <= count; i += 3)
      steps.push_back(step(PathStep::bezier, to_device_fix(state, points[i]), to_device_fix(state, points[i + 1]),
                           to_device_fix(state, points[i + 2])));
  } else {
    for (; i < count; ++i) steps.push_back(step(PathStep::line, to_device_fix(state, points[i])));
  }
  return steps;
}

Steps rectangle_steps(const DcState& state, const RECT& box) {
  const Box b = device_box(state, box);
  // Runs clockwise on screen, from top-left through top-right and bottom-right to bottom-left,
  // then closes.
  return Steps{step(PathStep::move, fix_of(b.left, b.top)), step(PathStep::line, fix_of(b.right, b.top)),
               step(PathStep::line, fix_of(b.right, b.bottom)), step(PathStep::line, fix_of(b.left, b.bottom)),
               step(PathStep::close, {})};
}

Steps ellipse_steps(const DcState& state, const RECT& box) {
  const Box b = device_box(state, box);
  Steps steps;
  // A full turn starting at the rightmost point gives four quarter-turn Béziers.
  add_arc(steps, (b.left + b.right) / 2, (b.top + b.bottom) / 2, (b.right - b.left) / 2, (b.bottom - b.top) / 2, 0,
          2 * kPi, true);
  steps.push_back(step(PathStep::close, {}));
  return steps;
}

Steps round_rect_steps(const DcState& state, const RECT& box, int corner_width, int corner_height) {
  const Box b = device_box(state, box);
  // A corner size is the corner ellipse's diameter, so it is halved and then capped at half the
  // box. In a box 100 px wide, a width of 40 gives rx 20 and a width of 300 gives rx 50. fabs
  // undoes a flipped mapping.
  const double rx = std::min(std::fabs(device_length(state, corner_width)) / 2, (b.right - b.left) / 2);
  const double ry = std::min(std::fabs(corner_height * mapping_of(state).scale_y) / 2, (b.bottom - b.top) / 2);
  Steps steps;
  // From the top of the right side counterclockwise: top-right, top-left, bottom-left, bottom-right corners.
  add_arc(steps, b.right - rx, b.top + ry, rx, ry, 0, kPi / 2, true);
  // Each arc ends where the straight side begins; the first arc ends at angle π/2, which is
  // (b.right - rx, b.top).
  steps.push_back(step(PathStep::line, fix_of(b.left + rx, b.top)));
  add_arc(steps, b.left + rx, b.top + ry, rx, ry, kPi / 2, kPi / 2, false);
  steps.push_back(step(PathStep::line, fix_of(b.left, b.bottom - ry)));
  add_arc(steps, b.left + rx, b.bottom - ry, rx, ry, kPi, kPi / 2, false);
  steps.push_back(step(PathStep::line, fix_of(b.right - rx, b.bottom)));
  add_arc(steps, b.right - rx, b.bottom - ry, rx, ry, 3 * kPi / 2, kPi / 2, false);
  steps.push_back(step(PathStep::close, {}));
  return steps;
}

Steps arc_steps(const DcState& state, const RECT& box, POINT start, POINT end) {
  const Box b = device_box(state, box);
  const double cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
  const POINTFIX s = to_device_fix(state, start), e = to_device_fix(state, end);
  // The y difference is flipped to match add_arc's counterclockwise angles. Only the direction of
  // start and end matters, so they need not lie on the ellipse.
  const double from = std::atan2(cy - s.y / 16.0, s.x / 16.0 - cx);
  double to = std::atan2(cy - e.y / 16.0, e.x / 16.0 - cx);
  // Keeps the sweep within (0, 2π]. Going from the top (π/2) to the right (0) becomes 2π, a sweep
  // of 3π/2, and equal radials draw the whole ellipse.
  if (to <= from) to += 2 * kPi;
  Steps steps;
  add_arc(steps, cx, cy, (b.right - b.left) / 2, (b.bottom - b.top) / 2, from, to - from, true);
  return steps;
}

std::unique_ptr<Path> build_path(const Steps& steps) {
  PathBuilder builder;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const PathStep& s = steps[i];
    switch (s.kind) {
      case PathStep::move:
        // A move that starts nothing is no figure.
        if (i + 1 < steps.size() && (steps[i + 1].kind == PathStep::line || steps[i + 1].kind == PathStep::bezier))
          builder.move_to(s.points[0]);
        break;
      case PathStep::line: builder.line_to(s.points[0]); break;
      case PathStep::bezier: builder.bezier_to(s.points[0], s.points[1], s.points[2]); break;
      // A close is passed on even after a skipped move.
      case PathStep::close: builder.close_figure(); break;
    }
  }
  return builder.finish();
}

BOOL render_steps(DeviceContext& dc, const Steps& steps, bool stroke, bool fill) {
  DrawRecords records(dc);
  Brush* pen = stroke ? records.stroke() : nullptr;
  Brush* brush = fill ? records.fill() : nullptr;
  // With neither a pen nor a brush there is nothing to draw, and that counts as success.
  if (!pen && !brush) return TRUE;
  // With a transform, the line width is mapped to device units; otherwise it is taken as 1 pixel.
  // Half of it widens the bounds, since a stroke spreads to both sides of the line.
  const double width = pen && records.xform() ? device_length(dc.state, records.line().elWidth.e) : 1;
  // When clip_to refuses the widened bounds, this returns TRUE without calling the driver; it does
  // the same for a path with no records.
  if (!records.clip_to(bounds_of(steps, width / 2))) return TRUE;
  auto path = build_path(steps);
  if (path->records.empty()) return TRUE;
  Canvas& device = records.canvas();
  const BOOL drawn = pen && brush ? device.stroke_and_fill_path(*path, records.clip(), records.xform(), *pen,
                                                                records.line(), *brush, records.brush_origin(),
                                                                records.mix(), records.fill_options())
                     : pen ? device.stroke_path(*path, records.clip(), records.xform(), *pen, records.brush_origin(),
                                                records.line(), records.mix())
                           : device.fill_path(*path, records.clip(), *brush, records.brush_origin(), records.mix(),
                                              records.fill_options());
  return drawn;
}

BOOL draw_figure(DeviceContext& dc, const Steps& steps, bool stroke, bool fill) {
  // While a bracket is open the steps are only collected into dc.path, and stroke and fill are
  // ignored until the path calls render it.
  if (dc.path_state == DeviceContext::PathState::open) {
    // A figure that continues needs the current position as its start.
    if (!steps.empty() && steps.front().kind != PathStep::move && !in_open_figure(dc.path))
      dc.path.push_back(step(PathStep::move, to_device_fix(dc.state, dc.state.position)));
    dc.path.insert(dc.path.end(), steps.begin(), steps.end());
    return TRUE;
  }
  // Outside a bracket the context must draw pixels, or the call fails with ERROR_NOT_SUPPORTED.
  if (!dc.draws_pixels()) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  return render_steps(dc, steps, stroke, fill);
}

}  // namespace winplat::gdi::dc
