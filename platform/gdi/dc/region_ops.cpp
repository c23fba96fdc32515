// Region arithmetic by horizontal bands: each band between two distinct edges is a list of x intervals.

#include "gdi/dc/region_ops.h"

#include <algorithm>
#include <cstdlib>

#include "gdi/coverage/coverage.h"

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
  // Device coordinates become 28.4 points: anything beyond that range, or taller than the row limit, is
  // refused rather than scanned for long.
  constexpr LONG kMaxCoordinate = 1 << 26;
  constexpr LONG kMaxRows = 1 << 16;
  PathBuilder builder;
  std::vector<RECTL> corners;
  for (const auto& polygon : polygons) {
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const POINTL& p = polygon[i];
      if (std::abs(p.x) > kMaxCoordinate || std::abs(p.y) > kMaxCoordinate) return {};
      // A region holds the pixels whose centres (x + 0.5, y + 0.5) lie inside; the fill takes pixel centres
      // at whole coordinates, so the polygon moves half a pixel up and left.
      const POINTFIX point{p.x * 16 - 8, p.y * 16 - 8};
      i == 0 ? builder.move_to(point) : builder.line_to(point);
      corners.push_back(RECTL{p.x, p.y, p.x, p.y});
    }
    if (!polygon.empty()) builder.close_figure();
  }
  const RECTL bounds = region_bounds(corners);
  if (corners.empty() || bounds.bottom - bounds.top > kMaxRows) return {};
  std::vector<RECTL> rects;
  const ClipArea area{bounds, {bounds}};
  fill_coverage(*builder.finish(), fill_mode == WINDING ? FP_WINDINGMODE : FP_ALTERNATEMODE, area,
                [&](const std::vector<Span>& spans) {
                  for (const Span& s : spans) rects.push_back(RECTL{s.left, s.y, s.right, s.y + 1});
                  return true;
                });
  return region_from(rects);
}

int region_kind(const std::vector<RECTL>& rects) {
  return rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace winplat::gdi::dc
