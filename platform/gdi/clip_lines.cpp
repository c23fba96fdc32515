// Clipped lines: the path's segments stepped pixel by pixel along their major axis, as runs of the
// pixels that lie inside the clip region.

#include <algorithm>
#include <cstdlib>

#include "gdi/engine_objects.h"

namespace winplat::gdi {
namespace {

LONG to_pixel(FIX v) { return (v + 8) >> 4; }

// Pixels 0 .. n-1 of the segment (the last pixel belongs to the next segment, as for any GDI line).
ClipLineEntry clip_segment(POINTFIX a, POINTFIX b, const Clip* clip, LONG style_state) {
  ClipLineEntry entry{a, b, style_state, {}};
  const LONG x0 = to_pixel(a.x), y0 = to_pixel(a.y);
  const LONG dx = to_pixel(b.x) - x0, dy = to_pixel(b.y) - y0;
  const LONG n = std::max(std::abs(dx), std::abs(dy));
  if (n == 0) return entry;
  if (!clip) {
    entry.runs.push_back({0, n - 1});
    return entry;
  }
  // The major coordinate moves by one pixel a step, so only the steps within the clip's bounds on that
  // axis can be inside: a long line costs no more than the clip is wide.
  const bool x_major = std::abs(dx) >= std::abs(dy);
  const LONG start = x_major ? x0 : y0;
  const LONG direction = (x_major ? dx : dy) > 0 ? 1 : -1;
  const LONG low = x_major ? clip->obj.rclBounds.left : clip->obj.rclBounds.top;
  const LONG high = (x_major ? clip->obj.rclBounds.right : clip->obj.rclBounds.bottom) - 1;
  const std::int64_t first = direction > 0 ? std::int64_t{low} - start : std::int64_t{start} - high;
  const std::int64_t last = direction > 0 ? std::int64_t{high} - start : std::int64_t{start} - low;
  const LONG k_from = static_cast<LONG>(std::clamp<std::int64_t>(first, 0, n));
  const LONG k_to = static_cast<LONG>(std::clamp<std::int64_t>(last + 1, 0, n));
  bool inside_run = false;
  for (LONG k = k_from; k < k_to; ++k) {
    const auto step = [&](LONG d) {
      const std::int64_t scaled = static_cast<std::int64_t>(k) * d * 2;
      return static_cast<LONG>(scaled >= 0 ? (scaled + n) / (2 * n) : -((-scaled + n) / (2 * n)));
    };
    const bool inside = clip_contains(*clip, x0 + step(dx), y0 + step(dy));
    if (inside && !inside_run) entry.runs.push_back({k, k});
    if (inside) entry.runs.back().iStop = k;
    inside_run = inside;
  }
  return entry;
}

}  // namespace
}  // namespace winplat::gdi

using namespace winplat::gdi;

void WINAPI PATHOBJ_vEnumStartClipLines(PATHOBJ* ppo, CLIPOBJ* pco, SURFOBJ*, LINEATTRS*) {
  Path* path = path_of(ppo);
  if (!path) return;
  const Clip* clip = clip_of(pco);
  path->clip_lines.clear();
  path->next_line = path->next_run = 0;
  LONG style_state = 0;
  for (const Polyline& figure : flatten(*path)) {
    auto points = figure.points;
    if (figure.closed && points.size() > 1) points.push_back(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
      ClipLineEntry entry = clip_segment(points[i - 1], points[i], clip, style_state);
      style_state += std::max(std::abs(to_pixel(points[i].x) - to_pixel(points[i - 1].x)),
                              std::abs(to_pixel(points[i].y) - to_pixel(points[i - 1].y)));
      if (!entry.runs.empty()) path->clip_lines.push_back(std::move(entry));
    }
  }
}

BOOL WINAPI PATHOBJ_bEnumClipLines(PATHOBJ* ppo, ULONG cb, CLIPLINE* pcl) {
  Path* path = path_of(ppo);
  if (!path || !pcl || cb < sizeof(CLIPLINE)) return FALSE;
  pcl->c = 0;
  if (path->next_line >= path->clip_lines.size()) return FALSE;
  const ClipLineEntry& line = path->clip_lines[path->next_line];
  pcl->ptfxA = line.a;
  pcl->ptfxB = line.b;
  pcl->lStyleState = line.style_state;
  // A line with more runs than the buffer holds continues in the next call.
  const std::size_t room = (cb - offsetof(CLIPLINE, arun)) / sizeof(RUN);
  const std::size_t count = std::min(room, line.runs.size() - path->next_run);
  RUN* runs = reinterpret_cast<RUN*>(reinterpret_cast<BYTE*>(pcl) + offsetof(CLIPLINE, arun));
  std::copy_n(line.runs.begin() + static_cast<std::ptrdiff_t>(path->next_run), count, runs);
  pcl->c = static_cast<ULONG>(count);
  path->next_run += count;
  if (path->next_run >= line.runs.size()) {
    ++path->next_line;
    path->next_run = 0;
  }
  return path->next_line < path->clip_lines.size();
}
