// Fills and geometric wide lines of paths: polygons scan-converted exactly (see polygon_fill.h).

#include <cmath>

#include "gdi/coverage/line_style.h"
#include "gdi/coverage/stroke_outline.h"

namespace winplat::gdi {
namespace {

// The pen of a line: width and shape in world units, the transform's linear part (identity when there
// is none or it cannot be inverted).
Pen pen_of(const XFORML* m, const LINEATTRS& line) {
  Pen pen;
  if (m) {
    const double det = static_cast<double>(m->eM11) * m->eM22 - static_cast<double>(m->eM12) * m->eM21;
    if (std::isfinite(det) && std::abs(det) > 1e-12) {
      pen.m11 = m->eM11;
      pen.m12 = m->eM12;
      pen.m21 = m->eM21;
      pen.m22 = m->eM22;
    }
  }
  pen.half_width = std::abs(static_cast<double>(line.elWidth.e)) / 2;
  if (!std::isfinite(pen.half_width)) pen.half_width = 0;
  pen.cap = line.iEndCap;
  pen.join = line.iJoin;
  pen.miter_limit = std::max<double>(line.eMiterLimit, 1);
  return pen;
}

// Whether the outline of a figure, `reach` pixels around its points, can meet the area.
bool near_area(const Polyline& figure, double reach, const ClipArea& area) {
  if (figure.points.empty()) return false;
  double left = figure.points[0].x, top = figure.points[0].y, right = left, bottom = top;
  for (const POINTFIX& p : figure.points) {
    left = std::min<double>(left, p.x);
    right = std::max<double>(right, p.x);
    top = std::min<double>(top, p.y);
    bottom = std::max<double>(bottom, p.y);
  }
  const RECTL& b = area.bounds;
  return left / 16 - reach < b.right && right / 16 + reach >= b.left && top / 16 - reach < b.bottom &&
         bottom / 16 + reach >= b.top;
}

// Cuts a figure into the dashes of the style, from `position` on, and strokes each as an open line.
class Dasher {
 public:
  Dasher(const Pen& pen, const LineStyle<double>& style, PolygonFill& fill) : pen_(pen), style_(style), fill_(fill) {}

  // The style position at the end of a figure that is not drawn.
  double skip(const std::vector<Vec>& points, double position) const {
    for (std::size_t i = 1; i < points.size(); ++i)
      position += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    return std::fmod(position, style_.period());
  }

  // Returns the style position at the figure's end.
  double dash(const std::vector<Vec>& points, double position) {
    const auto& lengths = style_.dashes();
    double into = std::fmod(std::fmod(style_.dash_position(position), style_.period()) + style_.period(),
                            style_.period());
    std::size_t index = 0;
    while (into >= lengths[index]) {
      into -= lengths[index];
      index = (index + 1) % lengths.size();
    }
    std::vector<Vec> current;
    if (index % 2 == 0 && !points.empty()) current.push_back(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
      const Vec a = points[i - 1], b = points[i];
      const double total = std::hypot(b.x - a.x, b.y - a.y);
      double done = 0;
      while (total - done > 0) {
        const double step = std::min(lengths[index] - into, total - done);
        done += step;
        into += step;
        position += step;
        const Vec at{a.x + (b.x - a.x) * done / total, a.y + (b.y - a.y) * done / total};
        if (index % 2 == 0) current.push_back(at);
        if (into >= lengths[index]) {
          // Zero-length entries are passed over at once.
          const bool was_on = index % 2 == 0;
          do {
            into = 0;
            index = (index + 1) % lengths.size();
          } while (lengths[index] <= 0);
          const bool on = index % 2 == 0;
          if (was_on && !on) finish(current);
          if (!was_on && on) current = {at};
        }
      }
    }
    finish(current);
    return std::fmod(position, style_.period());
  }

 private:
  void finish(std::vector<Vec>& dash) {
    if (dash.size() > 1) add_stroke(pen_, dash, false, fill_);
    dash.clear();
  }

  const Pen& pen_;
  const LineStyle<double>& style_;
  PolygonFill& fill_;
};

}  // namespace

bool fill_coverage(const Path& path, FLONG fill_mode, const ClipArea& area, const SpanSink& sink) {
  PolygonFill fill;
  fill.add_path(path);
  return fill.fill(fill_mode, area, sink);
}

bool wide_line_coverage(const Path& path, const XFORML* world_to_device, LINEATTRS& line, const ClipArea& area,
                        const SpanSink& sink) {
  const Pen pen = pen_of(world_to_device, line);
  std::vector<double> lengths;
  for (ULONG i = 0; line.pstyle && i < line.cstyle; ++i) {
    const double l = std::abs(static_cast<double>(line.pstyle[i].e));
    lengths.push_back(std::isfinite(l) ? l : 0);
  }
  const LineStyle<double> style(lengths, (line.fl & LA_STARTGAP) != 0);
  const bool styled = !style.solid();
  double position = 0;
  if (styled && std::isfinite(line.elStyleState.e))
    position = std::fmod(std::abs(static_cast<double>(line.elStyleState.e)), style.period());
  const std::vector<bool> resets = style_resets(path);
  PolygonFill fill;
  Dasher dasher(pen, style, fill);
  const double reach = pen.reach();
  std::size_t figure = 0;
  for (const Polyline& polyline : flatten(path)) {
    // Figures far from the clip (the rest of the page when drawing one band) cost only their style.
    const bool visible = near_area(polyline, reach, area);
    if (!visible && !styled) {
      ++figure;
      continue;
    }
    std::vector<Vec> world;
    for (const POINTFIX& p : polyline.points) world.push_back(pen.to_world({p.x / 16.0, p.y / 16.0}));
    const bool reset = figure < resets.size() && resets[figure];
    ++figure;
    if (!styled) {
      add_stroke(pen, world, polyline.closed, fill);
      continue;
    }
    if (reset) position = 0;
    if (polyline.closed && !world.empty()) world.push_back(world.front());
    position = visible ? dasher.dash(world, position) : dasher.skip(world, position);
  }
  if (!fill.fill(FP_WINDINGMODE, area, sink)) return false;
  if (styled) line.elStyleState.e = static_cast<FLOATL>(position);
  return true;
}

}  // namespace winplat::gdi
