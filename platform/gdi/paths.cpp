// Path objects: building figures in 28.4 fixed point and handing them to the driver record by record.

#include <algorithm>

#include "gdi/engine_objects.h"

namespace winplat::gdi {

Path* path_of(PATHOBJ* ppo) {
  auto* path = reinterpret_cast<Path*>(ppo);
  return path && path->tag == Tag::path ? path : nullptr;
}
static_assert(std::is_standard_layout_v<Path>);

// A record holds one kind of segment; a figure's first record also holds its start point.
PathRecord& PathBuilder::record_for(bool bezier) {
  auto& records = path_->records;
  const bool same_kind = records.size() > figure_start_ && ((records.back().flags & PD_BEZIERS) != 0) == bezier;
  if (!same_kind) {
    const bool first = records.size() == figure_start_;
    records.push_back({(first ? PD_BEGINSUBPATH : 0u) | (bezier ? PD_BEZIERS : 0u), {}});
    if (first) records.back().points.push_back(start_);
  }
  return records.back();
}

void PathBuilder::move_to(POINTFIX p) {
  if (in_figure_) end_figure(false);
  in_figure_ = true;
  figure_start_ = path_->records.size();
  start_ = current_ = p;
}

void PathBuilder::line_to(POINTFIX p) {
  if (!in_figure_) move_to(current_);
  record_for(false).points.push_back(p);
  current_ = p;
  ++curves_;
}

void PathBuilder::bezier_to(POINTFIX c1, POINTFIX c2, POINTFIX p) {
  if (!in_figure_) move_to(current_);
  auto& points = record_for(true).points;
  points.insert(points.end(), {c1, c2, p});
  current_ = p;
  path_->obj.fl |= PO_BEZIERS;
  ++curves_;
}

void PathBuilder::close_figure() {
  if (in_figure_) end_figure(true);
}

void PathBuilder::end_figure(bool closed) {
  auto& records = path_->records;
  if (records.size() == figure_start_) records.push_back({PD_BEGINSUBPATH, {start_}});
  records.back().flags |= PD_ENDSUBPATH | (closed ? PD_CLOSEFIGURE : 0u);
  if (closed) ++curves_;
  in_figure_ = false;
  current_ = start_;
}

std::unique_ptr<Path> PathBuilder::finish() {
  if (in_figure_) end_figure(false);
  bool integers = true;
  for (const auto& record : path_->records)
    for (const auto& p : record.points) integers = integers && (p.x & 15) == 0 && (p.y & 15) == 0;
  if (integers) path_->obj.fl |= PO_ALL_INTEGERS;
  path_->obj.cCurves = curves_;
  auto done = std::move(path_);
  path_ = std::make_unique<Path>();
  in_figure_ = false;
  figure_start_ = 0;
  curves_ = 0;
  return done;
}

namespace {

// A cubic Bézier subdivided into straight pieces fine enough for device pixels.
void flatten_bezier(POINTFIX p0, POINTFIX c1, POINTFIX c2, POINTFIX p3, std::vector<POINTFIX>& out) {
  const auto span = [](FIX a, FIX b) { return a > b ? a - b : b - a; };
  const FIX extent = std::max({span(p0.x, c1.x), span(c1.x, c2.x), span(c2.x, p3.x), span(p0.y, c1.y),
                               span(c1.y, c2.y), span(c2.y, p3.y)});
  const int steps = std::clamp(extent / 16 + 1, 1, 256);
  for (int i = 1; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    const double u = 1 - t;
    const auto at = [&](double a, double b, double c, double d) {
      return static_cast<FIX>(u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d + 0.5);
    };
    out.push_back({at(p0.x, c1.x, c2.x, p3.x), at(p0.y, c1.y, c2.y, p3.y)});
  }
}

}  // namespace

std::vector<Polyline> flatten(const Path& path) {
  std::vector<Polyline> figures;
  for (const auto& record : path.records) {
    if (record.flags & PD_BEGINSUBPATH || figures.empty()) figures.emplace_back();
    auto& points = figures.back().points;
    std::size_t i = 0;
    if (record.flags & PD_BEGINSUBPATH && !record.points.empty()) points.push_back(record.points[i++]);
    if (record.flags & PD_BEZIERS) {
      for (; i + 3 <= record.points.size(); i += 3) {
        const POINTFIX from = points.empty() ? record.points[i] : points.back();
        flatten_bezier(from, record.points[i], record.points[i + 1], record.points[i + 2], points);
      }
    } else {
      points.insert(points.end(), record.points.begin() + static_cast<std::ptrdiff_t>(i), record.points.end());
    }
    if (record.flags & PD_CLOSEFIGURE) figures.back().closed = true;
  }
  return figures;
}

}  // namespace winplat::gdi

using namespace winplat::gdi;

void WINAPI PATHOBJ_vEnumStart(PATHOBJ* ppo) {
  if (Path* path = path_of(ppo)) path->next_record = 0;
}

BOOL WINAPI PATHOBJ_bEnum(PATHOBJ* ppo, PATHDATA* ppd) {
  Path* path = path_of(ppo);
  if (!path || !ppd) return FALSE;
  if (path->next_record >= path->records.size()) {
    *ppd = PATHDATA{0, 0, nullptr};
    return FALSE;
  }
  PathRecord& record = path->records[path->next_record++];
  ppd->flags = record.flags;
  ppd->count = static_cast<ULONG>(record.points.size());
  ppd->pptfx = record.points.data();
  return path->next_record < path->records.size();
}

void WINAPI PATHOBJ_vGetBounds(PATHOBJ* ppo, PRECTFX prectfx) {
  Path* path = path_of(ppo);
  if (!prectfx) return;
  *prectfx = RECTFX{0, 0, 0, 0};
  bool first = true;
  for (const auto& record : path ? path->records : std::vector<PathRecord>{}) {
    for (const auto& p : record.points) {
      if (first) {
        *prectfx = RECTFX{p.x, p.y, p.x, p.y};
        first = false;
      }
      prectfx->xLeft = std::min(prectfx->xLeft, p.x);
      prectfx->yTop = std::min(prectfx->yTop, p.y);
      prectfx->xRight = std::max(prectfx->xRight, p.x);
      prectfx->yBottom = std::max(prectfx->yBottom, p.y);
    }
  }
}

void WINAPI EngDeletePath(PATHOBJ* ppo) {
  Path* path = path_of(ppo);
  if (!path) return;
  path->tag = Tag{};
  delete path;
}
