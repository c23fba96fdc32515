// Region arithmetic by horizontal bands: each band between two distinct edges is a list of x intervals.

#include "gdi/dc/region_ops.h"

#include <algorithm>
#include <cmath>

namespace winplat::gdi::dc {
namespace {

using Intervals = std::vector<std::pair<LONG, LONG>>;

Intervals intervals_in_band(const std::vector<RECTL>& rects, LONG top, LONG bottom) {
  Intervals list;
  for (const RECTL& r : rects)
    if (r.top <= top && r.bottom >= bottom && r.left < r.right) list.emplace_back(r.left, r.right);
  std::sort(list.begin(), list.end());
  return list;
}

bool inside(const Intervals& list, LONG x) {
  for (const auto& [left, right] : list)
    if (x >= left && x < right) return true;
  return false;
}

bool apply(int mode, bool a, bool b) {
  switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    default: return a;
  }
}

}  // namespace

std::vector<RECTL> combine_regions(const std::vector<RECTL>& a, const std::vector<RECTL>& b, int mode) {
  std::vector<LONG> ys;
  for (const auto* rects : {&a, &b})
    for (const RECTL& r : *rects) {
      ys.push_back(r.top);
      ys.push_back(r.bottom);
    }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  std::vector<RECTL> result;
  for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
    const Intervals in_a = intervals_in_band(a, ys[i], ys[i + 1]);
    const Intervals in_b = intervals_in_band(b, ys[i], ys[i + 1]);
    std::vector<LONG> xs;
    for (const auto* list : {&in_a, &in_b})
      for (const auto& [left, right] : *list) {
        xs.push_back(left);
        xs.push_back(right);
      }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    for (std::size_t j = 0; j + 1 < xs.size(); ++j)
      if (apply(mode, inside(in_a, xs[j]), inside(in_b, xs[j]))) result.push_back(RECTL{xs[j], ys[i], xs[j + 1], ys[i + 1]});
  }
  return region_from(result);
}

std::vector<RECTL> polygon_region(const std::vector<std::vector<POINTL>>& polygons, int fill_mode) {
  LONG top = 0, bottom = 0;
  bool any = false;
  for (const auto& polygon : polygons)
    for (const POINTL& p : polygon) {
      top = any ? std::min(top, p.y) : p.y;
      bottom = any ? std::max(bottom, p.y) : p.y;
      any = true;
    }
  std::vector<RECTL> rects;
  // Rows are sampled at their centres; a polygon taller than the limit is refused rather than scanned for long.
  constexpr LONG kMaxRows = 1 << 16;
  if (!any || static_cast<std::int64_t>(bottom) - top > kMaxRows) return rects;
  for (LONG y = top; y < bottom; ++y) {
    const double sample = y + 0.5;
    std::vector<std::pair<double, int>> crossings;  // x and winding direction
    for (const auto& polygon : polygons) {
      for (std::size_t i = 0; i < polygon.size(); ++i) {
        const POINTL& p = polygon[i];
        const POINTL& q = polygon[(i + 1) % polygon.size()];
        if ((p.y <= sample) == (q.y <= sample)) continue;
        const double x = p.x + (sample - p.y) * (q.x - p.x) / static_cast<double>(q.y - p.y);
        crossings.emplace_back(x, q.y > p.y ? 1 : -1);
      }
    }
    std::sort(crossings.begin(), crossings.end());
    int winding = 0;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
      winding += fill_mode == WINDING ? crossings[i].second : 1;
      const bool filled = fill_mode == WINDING ? winding != 0 : (winding % 2) != 0;
      if (!filled) continue;
      const LONG left = static_cast<LONG>(std::ceil(crossings[i].first - 0.5));
      const LONG right = static_cast<LONG>(std::ceil(crossings[i + 1].first - 0.5));
      if (left < right) rects.push_back(RECTL{left, y, right, y + 1});
    }
  }
  return region_from(rects);
}

int region_kind(const std::vector<RECTL>& rects) {
  return rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECTL region_bounds(const std::vector<RECTL>& rects) {
  if (rects.empty()) return RECTL{0, 0, 0, 0};
  RECTL box = rects.front();
  for (const RECTL& r : rects) {
    box.left = std::min(box.left, r.left);
    box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
  }
  return box;
}

}  // namespace winplat::gdi::dc
