// Wide line outlines: segment bodies, caps and joins as polygons in world space, drawn in device space.

#include "gdi/coverage/stroke_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace winplat::gdi {
namespace {

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
double length(Vec a) { return std::hypot(a.x, a.y); }
double cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }

class Outline {
 public:
  Outline(const Pen& pen, PolygonFill& fill) : pen_(pen), fill_(fill) {}

  // A polygon of world points, turned to run the same way as every other before it is added.
  void add(std::vector<Vec> world) {
    std::vector<std::pair<double, double>> device;
    double area = 0;
    for (const Vec& w : world) {
      const Vec d = pen_.to_device(w);
      device.emplace_back(d.x, d.y);
    }
    for (std::size_t i = 0; i < device.size(); ++i) {
      const auto& a = device[i];
      const auto& b = device[(i + 1) % device.size()];
      area += a.first * b.second - b.first * a.second;
    }
    if (area == 0) return;
    if (area < 0) std::reverse(device.begin(), device.end());
    fill_.add_polygon(device);
  }

  void body(Vec a, Vec b) {
    const Vec n = normal(a, b);
    add({a + n, b + n, b - n, a - n});
  }

  // The cap at `end` of a line arriving along `direction` (unit).
  void cap(Vec end, Vec direction) {
    const Vec n{-direction.y * pen_.half_width, direction.x * pen_.half_width};
    if (pen_.cap == ENDCAP_SQUARE) {
      const Vec out = direction * pen_.half_width;
      add({end + n, end + n + out, end - n + out, end - n});
    } else if (pen_.cap == ENDCAP_ROUND) {
      disc(end);
    }
  }

  // The join at p between a segment arriving along d1 and one leaving along d2 (units).
  void join(Vec p, Vec d1, Vec d2) {
    const double turn = cross(d1, d2);
    if (std::abs(turn) < 1e-12 && dot(d1, d2) > 0) return;  // straight on: the bodies meet flush
    if (pen_.join == JOIN_ROUND) {
      disc(p);
      return;
    }
    // The outer side is left of the turn.
    const double side = turn > 0 ? -1 : 1;
    const Vec o1 = p + Vec{-d1.y, d1.x} * (pen_.half_width * side);
    const Vec o2 = p + Vec{-d2.y, d2.x} * (pen_.half_width * side);
    // The miter reaches half_width / sin(theta / 2) from p, theta the angle between the segments.
    const double cos_theta = std::clamp(-dot(d1, d2), -1.0, 1.0);
    const double sin_half = std::sqrt((1 - cos_theta) / 2);
    if (pen_.join == JOIN_MITER && sin_half > 0 && 1 / sin_half <= pen_.miter_limit) {
      const Vec bisector = (o1 - p) + (o2 - p);
      const double reach = pen_.half_width / sin_half;
      add({p, o1, p + bisector * (reach / length(bisector)), o2});
    } else {
      add({p, o1, o2});
    }
  }

 private:
  Vec normal(Vec a, Vec b) const {
    const Vec d = b - a;
    const double l = length(d);
    return Vec{-d.y / l, d.x / l} * pen_.half_width;
  }

  // A circle of the pen, with corners close enough that no device pixel centre tells it from a circle.
  void disc(Vec centre) {
    const Vec reach = pen_.to_device({pen_.half_width, 0}), reach2 = pen_.to_device({0, pen_.half_width});
    const double radius = std::max(length(reach), length(reach2));
    const double tolerance = 1.0 / 16;
    const int corners = radius <= tolerance
                            ? 4
                            : std::clamp(static_cast<int>(std::ceil(std::numbers::pi /
                                                                    std::acos(1 - tolerance / radius))),
                                         8, 4096);
    std::vector<Vec> points;
    for (int i = 0; i < corners; ++i) {
      const double a = 2 * std::numbers::pi * i / corners;
      points.push_back(centre + Vec{std::cos(a), std::sin(a)} * pen_.half_width);
    }
    add(std::move(points));
  }

  const Pen& pen_;
  PolygonFill& fill_;
};

Vec unit(Vec a, Vec b) {
  const Vec d = b - a;
  return d * (1 / length(d));
}

}  // namespace

Vec Pen::to_world(Vec d) const {
  const double det = m11 * m22 - m12 * m21;
  return {(m22 * d.x - m21 * d.y) / det, (m11 * d.y - m12 * d.x) / det};
}

double Pen::reach() const {
  const double norm = std::sqrt(m11 * m11 + m12 * m12 + m21 * m21 + m22 * m22);
  const double miter = join == JOIN_MITER ? miter_limit : 1;
  return half_width * norm * std::max(miter, std::sqrt(2.0)) + 1;
}

void add_stroke(const Pen& pen, const std::vector<Vec>& polyline, bool closed, PolygonFill& fill) {
  // Repeated points carry no direction.
  std::vector<Vec> p;
  for (const Vec& v : polyline)
    if (p.empty() || v.x != p.back().x || v.y != p.back().y) p.push_back(v);
  if (closed && p.size() > 1 && p.front().x == p.back().x && p.front().y == p.back().y) p.pop_back();
  Outline outline(pen, fill);
  if (p.size() < 2) return;
  const std::size_t segments = closed ? p.size() : p.size() - 1;
  for (std::size_t i = 0; i < segments; ++i) outline.body(p[i], p[(i + 1) % p.size()]);
  for (std::size_t i = closed ? 0 : 1; i < (closed ? p.size() : p.size() - 1); ++i) {
    const Vec& before = p[(i + p.size() - 1) % p.size()];
    outline.join(p[i], unit(before, p[i]), unit(p[i], p[(i + 1) % p.size()]));
  }
  if (!closed) {
    outline.cap(p.front(), unit(p[1], p[0]));
    outline.cap(p.back(), unit(p[p.size() - 2], p.back()));
  }
}

}  // namespace winplat::gdi
