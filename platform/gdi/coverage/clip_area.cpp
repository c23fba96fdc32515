// Clip areas and span lists: the surface narrowed by the clip object, spans sorted, joined and clipped.

#include <algorithm>
#include <cstdint>

#include "gdi/coverage/coverage.h"

namespace winplat::gdi {
namespace {

RECTL intersect(const RECTL& a, const RECTL& b) {
  RECTL r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.left >= r.right || r.top >= r.bottom) return RECTL{0, 0, 0, 0};
  return r;
}

bool empty(const RECTL& r) { return r.left >= r.right || r.top >= r.bottom; }

}  // namespace

ClipArea clip_area(const RECTL& surface, const Clip* clip) {
  ClipArea area;
  if (!clip || clip->obj.iDComplexity == DC_TRIVIAL) {
    if (!empty(surface)) area.rects.push_back(surface);
  } else {
    // The region's bands stay bands when each rectangle is cut to the surface.
    for (const RECTL& r : clip->rects)
      if (RECTL part = intersect(r, surface); !empty(part)) area.rects.push_back(part);
  }
  if (area.rects.empty()) return area;
  area.bounds = area.rects.front();
  for (const RECTL& r : area.rects) {
    area.bounds.left = std::min(area.bounds.left, r.left);
    area.bounds.top = std::min(area.bounds.top, r.top);
    area.bounds.right = std::max(area.bounds.right, r.right);
    area.bounds.bottom = std::max(area.bounds.bottom, r.bottom);
  }
  return area;
}

ClipArea clip_area(const SURFOBJ& surface, CLIPOBJ* clip) {
  return clip_area(RECTL{0, 0, surface.sizlBitmap.cx, surface.sizlBitmap.cy}, clip_of(clip));
}

void normalize_spans(std::vector<Span>& spans) {
  std::erase_if(spans, [](const Span& s) { return s.left >= s.right; });
  if (spans.empty()) return;
  const auto [low, high] = std::minmax_element(spans.begin(), spans.end(),
                                               [](const Span& a, const Span& b) { return a.y < b.y; });
  const std::int64_t top = low->y, rows = std::int64_t{high->y} - top + 1;
  // Rows first by counting (lines give many short spans in few rows), then each row by its left ends.
  if (rows <= static_cast<std::int64_t>(spans.size()) * 4 + 1024) {
    std::vector<std::size_t> starts(static_cast<std::size_t>(rows) + 1, 0);
    for (const Span& s : spans) ++starts[static_cast<std::size_t>(s.y - top) + 1];
    for (std::size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
    std::vector<Span> sorted(spans.size());
    std::vector<std::size_t> fill(starts.begin(), starts.end() - 1);
    for (const Span& s : spans) sorted[fill[static_cast<std::size_t>(s.y - top)]++] = s;
    for (std::size_t r = 0; r + 1 < starts.size(); ++r)
      std::sort(sorted.begin() + static_cast<std::ptrdiff_t>(starts[r]),
                sorted.begin() + static_cast<std::ptrdiff_t>(starts[r + 1]),
                [](const Span& a, const Span& b) { return a.left < b.left; });
    spans = std::move(sorted);
  } else {
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.left < b.left; });
  }
  std::size_t kept = 0;
  for (const Span& s : spans) {
    if (kept > 0 && spans[kept - 1].y == s.y && s.left <= spans[kept - 1].right)
      spans[kept - 1].right = std::max(spans[kept - 1].right, s.right);
    else
      spans[kept++] = s;
  }
  spans.resize(kept);
}

std::vector<Span> clip_spans(const std::vector<Span>& spans, const ClipArea& area) {
  std::vector<Span> out;
  out.reserve(spans.size());
  const auto& rects = area.rects;
  std::size_t band = 0;  // first rectangle of the band holding the current row
  for (const Span& s : spans) {
    if (s.y < area.bounds.top || s.y >= area.bounds.bottom) continue;
    // Rows come in order, so the band only moves down.
    if (band < rects.size() && rects[band].bottom <= s.y) {
      while (band < rects.size() && rects[band].bottom <= s.y) ++band;
    } else if (band < rects.size() && rects[band].top > s.y) {
      band = 0;
      while (band < rects.size() && rects[band].bottom <= s.y) ++band;
    }
    for (std::size_t i = band; i < rects.size() && rects[i].top <= s.y; ++i) {
      const RECTL& r = rects[i];
      if (r.bottom <= s.y) continue;
      const LONG left = std::max(s.left, r.left), right = std::min(s.right, r.right);
      if (left < right) out.push_back({s.y, left, right});
    }
  }
  return out;
}

void rect_spans(const RECTL& rect, std::vector<Span>& out) {
  if (empty(rect)) return;
  for (LONG y = rect.top; y < rect.bottom; ++y) out.push_back({y, rect.left, rect.right});
}

}  // namespace winplat::gdi
