// Scan conversion: edges stepped row by row at pixel centres with exact integer arithmetic.

#include "gdi/coverage/polygon_fill.h"

#include <algorithm>
#include <cmath>

namespace winplat::gdi {
namespace {

using I64 = std::int64_t;
using I128 = __int128;

constexpr I64 kUnit = PolygonFill::kUnit;
constexpr double kLimit = 1e9;  // pixels; farther points are pulled in (nothing there is ever on a surface)
constexpr LONG kRowsPerBatch = 256;

I64 floor_div(I128 a, I128 b) {  // b > 0
  I128 q = a / b;
  if (a % b != 0 && a < 0) --q;
  return static_cast<I64>(q);
}
I64 ceil_div(I128 a, I128 b) { return -floor_div(-a, b); }

// The same for the row range of an edge, in 64 bits: points stay within kLimit pixels.
I64 ceil_div64(I64 a, I64 b) {  // b > 0
  const I64 q = a / b;
  return q + (a % b != 0 && a > 0 ? 1 : 0);
}

I64 to_units(double pixels) {
  if (std::isnan(pixels)) return 0;
  return static_cast<I64>(std::llround(std::clamp(pixels, -kLimit, kLimit) * kUnit));
}

// An edge on its way down the rows: the first pixel whose centre lies at or right of the crossing,
// ceil(x / kUnit), kept exactly as quotient and remainder.
struct ActiveEdge {
  I64 pixel;
  I64 rest;       // numerator - pixel * den, in (-den, 0]
  I64 den;        // kUnit * dy
  I64 step_pixel; // per row
  I64 step_rest;  // in [0, den)
  I64 last_row;
  int direction;
};

}  // namespace

void PolygonFill::add_edge(I64 x0, I64 y0, I64 x1, I64 y1) {
  const int direction = y0 < y1 ? 1 : -1;
  if (direction < 0) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const I64 first_row = ceil_div64(y0, kUnit), last_row = ceil_div64(y1, kUnit) - 1;
  if (first_row <= last_row) edges_.push_back({x0, y0, x1, y1, first_row, last_row, direction});
}

void PolygonFill::add_polygon(const std::vector<std::pair<double, double>>& pixels) {
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const auto& a = pixels[i];
    const auto& b = pixels[(i + 1) % pixels.size()];
    add_edge(to_units(a.first), to_units(a.second), to_units(b.first), to_units(b.second));
  }
}

void PolygonFill::add_path(const Path& path) {
  constexpr I64 kPerFix = kUnit / 16;
  const auto figures = flatten(path);
  std::size_t points = 0;
  for (const Polyline& figure : figures) points += figure.points.size();
  edges_.reserve(edges_.size() + points);
  for (const Polyline& figure : figures) {
    const auto& p = figure.points;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const POINTFIX& a = p[i];
      const POINTFIX& b = p[(i + 1) % p.size()];
      add_edge(I64{a.x} * kPerFix, I64{a.y} * kPerFix, I64{b.x} * kPerFix, I64{b.y} * kPerFix);
    }
  }
}

bool PolygonFill::fill(FLONG fill_mode, const ClipArea& area, const SpanSink& sink) const {
  if (edges_.empty() || area.rects.empty()) return true;
  // Only edges that reach the clip's rows matter, whatever lies left or right of it.
  std::vector<const Edge*> pending;
  I64 top = INT64_MAX, bottom = INT64_MIN;
  for (const Edge& e : edges_) {
    if (e.last_row < area.bounds.top || e.first_row >= area.bounds.bottom) continue;
    pending.push_back(&e);
    top = std::min(top, e.first_row);
    bottom = std::max(bottom, e.last_row);
  }
  top = std::max<I64>(top, area.bounds.top);
  bottom = std::min<I64>(bottom, area.bounds.bottom - 1);
  if (top > bottom) return true;
  std::sort(pending.begin(), pending.end(), [](const Edge* a, const Edge* b) { return a->first_row < b->first_row; });

  const bool winding = fill_mode == FP_WINDINGMODE;
  std::vector<ActiveEdge> active;  // kept in crossing order from row to row
  std::vector<Span> batch;
  std::size_t next = 0;
  for (I64 row = top; row <= bottom; ++row) {
    // Crossings move little from one row to the next: an insertion sort restores their order cheaply.
    const auto by_pixel = [](const ActiveEdge& a, const ActiveEdge& b) { return a.pixel < b.pixel; };
    for (std::size_t i = 1; i < active.size(); ++i) {
      const ActiveEdge moving = active[i];
      std::size_t j = i;
      for (; j > 0 && active[j - 1].pixel > moving.pixel; --j) active[j] = active[j - 1];
      active[j] = moving;
    }
    // Edges that start by this row join in order, stepped to it directly when they started above the work.
    const std::size_t old_count = active.size();
    for (; next < pending.size() && pending[next]->first_row <= row; ++next) {
      const Edge& e = *pending[next];
      const I64 dx = e.x1 - e.x0, dy = e.y1 - e.y0;
      const I64 den = kUnit * dy;
      const I128 numerator = I128{e.x0} * dy + I128{row * kUnit - e.y0} * dx;  // x * dy
      ActiveEdge a{};
      a.den = den;
      a.pixel = ceil_div(numerator, den);
      a.rest = static_cast<I64>(numerator - I128{a.pixel} * den);
      a.step_pixel = floor_div(I128{dx} * kUnit, den);
      a.step_rest = static_cast<I64>(I128{dx} * kUnit - I128{a.step_pixel} * den);
      a.last_row = e.last_row;
      a.direction = e.direction;
      active.push_back(a);
    }
    if (active.size() > old_count) {
      const auto middle = active.begin() + static_cast<std::ptrdiff_t>(old_count);
      std::sort(middle, active.end(), by_pixel);
      std::inplace_merge(active.begin(), middle, active.end(), by_pixel);
    }
    // A pixel is inside by the crossings at or left of its centre.
    int count = 0;
    for (std::size_t i = 0; i < active.size(); ++i) {
      count += winding ? active[i].direction : 1;
      const bool inside = winding ? count != 0 : (count & 1) != 0;
      if (!inside || i + 1 == active.size()) continue;
      const I64 left = std::max<I64>(active[i].pixel, area.bounds.left);
      const I64 right = std::min<I64>(active[i + 1].pixel, area.bounds.right);
      if (left >= right) continue;
      const auto y = static_cast<LONG>(row);
      if (!batch.empty() && batch.back().y == y && batch.back().right == left)
        batch.back().right = static_cast<LONG>(right);
      else
        batch.push_back({y, static_cast<LONG>(left), static_cast<LONG>(right)});
    }
    // Down one row.
    std::erase_if(active, [&](const ActiveEdge& a) { return a.last_row <= row; });
    for (ActiveEdge& a : active) {
      a.pixel += a.step_pixel;
      a.rest += a.step_rest;
      if (a.rest > 0) {
        ++a.pixel;
        a.rest -= a.den;
      }
    }
    if ((row - top + 1) % kRowsPerBatch == 0 || row == bottom) {
      batch = clip_spans(batch, area);
      if (!batch.empty() && !sink(batch)) return false;
      batch.clear();
    }
  }
  return true;
}

}  // namespace winplat::gdi
