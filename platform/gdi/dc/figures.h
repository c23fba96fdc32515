#pragma once
// Figures in 28.4 device coordinates: the steps of lines, curves and shapes, and their way to the
// driver, or into the path bracket while one is open.

#include <vector>

#include "gdi/dc/device_context.h"

namespace winplat::gdi::dc {

using Steps = std::vector<PathStep>;

// The logical points in device space as a figure: a move to the first (unless `continue_figure`), then
// lines or Béziers (3 points each) to the rest.
Steps point_steps(const DcState& state, const POINT* points, std::size_t count, bool bezier, bool continue_figure);
// A closed rectangle, ellipse or rounded rectangle inside the logical box; right and bottom edges excluded.
Steps rectangle_steps(const DcState& state, const RECT& box);
Steps ellipse_steps(const DcState& state, const RECT& box);
Steps round_rect_steps(const DcState& state, const RECT& box, int corner_width, int corner_height);
// The arc of the box's ellipse from the radial through `start` counterclockwise to the radial through `end`.
Steps arc_steps(const DcState& state, const RECT& box, POINT start, POINT end);

// A path the driver can take, from steps; single points and empty figures are left out.
std::unique_ptr<Path> build_path(const Steps& steps);

// Draws the figure with the pen and/or the brush, or adds it to the open path bracket. FALSE with the
// last error set when the device context cannot draw or the driver refused.
BOOL draw_figure(DeviceContext& dc, const Steps& steps, bool stroke, bool fill);
// Strokes and/or fills the steps now (the path calls use it with the bracket's path).
BOOL render_steps(DeviceContext& dc, const Steps& steps, bool stroke, bool fill);

}  // namespace winplat::gdi::dc
