// Clip objects: trivial, single-rectangle and complex regions, and their enumeration as rectangles.

#include <algorithm>
#include <set>

#include "base/winerror.h"
#include "gdi/engine_objects.h"

namespace winplat::gdi {
namespace {

bool empty(const RECTL& r) { return r.left >= r.right || r.top >= r.bottom; }

using Spans = std::vector<std::pair<LONG, LONG>>;

// The x-spans covered within the band [top, bottom), merged.
Spans spans_in_band(const std::vector<RECTL>& rects, LONG top, LONG bottom) {
  Spans spans;
  for (const auto& r : rects)
    if (r.top <= top && r.bottom >= bottom) spans.emplace_back(r.left, r.right);
  std::sort(spans.begin(), spans.end());
  Spans merged;
  for (const auto& s : spans) {
    if (!merged.empty() && s.first <= merged.back().second)
      merged.back().second = std::max(merged.back().second, s.second);
    else
      merged.push_back(s);
  }
  return merged;
}

}  // namespace

Clip* clip_of(CLIPOBJ* pco) {
  auto* clip = reinterpret_cast<Clip*>(pco);
  return clip && clip->tag == Tag::clip ? clip : nullptr;
}
static_assert(std::is_standard_layout_v<Clip>);

std::vector<RECTL> region_from(const std::vector<RECTL>& rects) {
  std::vector<RECTL> solid;
  std::set<LONG> edges;
  for (const auto& r : rects) {
    if (empty(r)) continue;
    solid.push_back(r);
    edges.insert(r.top);
    edges.insert(r.bottom);
  }
  std::vector<RECTL> region;
  Spans previous;
  std::size_t previous_start = 0;  // first rectangle of the previous band
  LONG previous_bottom = 0;
  for (auto it = edges.begin(); it != edges.end() && std::next(it) != edges.end(); ++it) {
    const LONG top = *it, bottom = *std::next(it);
    Spans spans = spans_in_band(solid, top, bottom);
    // A band that continues the one above with the same spans grows it instead.
    if (!spans.empty() && spans == previous && previous_bottom == top) {
      for (std::size_t i = previous_start; i < region.size(); ++i) region[i].bottom = bottom;
    } else {
      previous_start = region.size();
      for (const auto& s : spans) region.push_back({s.first, top, s.second, bottom});
    }
    previous = std::move(spans);
    previous_bottom = bottom;
  }
  return region;
}

void set_trivial(Clip& clip, const RECTL& bounds) {
  clip.rects = {bounds};
  clip.obj.rclBounds = bounds;
  clip.obj.iDComplexity = DC_TRIVIAL;
  clip.obj.iFComplexity = FC_RECT;
  clip.obj.iMode = TC_RECTANGLES;
}

void set_region(Clip& clip, const std::vector<RECTL>& rects) {
  clip.rects = region_from(rects);
  clip.obj.rclBounds = region_bounds(clip.rects);
  clip.obj.iMode = TC_RECTANGLES;
  if (clip.rects.size() <= 1) {
    clip.obj.iDComplexity = DC_RECT;
    clip.obj.iFComplexity = FC_RECT;
  } else {
    clip.obj.iDComplexity = DC_COMPLEX;
    clip.obj.iFComplexity = clip.rects.size() <= 4 ? FC_RECT4 : FC_COMPLEX;
  }
  ++clip.obj.iUniq;
}

bool clip_contains(const Clip& clip, LONG x, LONG y) {
  return std::any_of(clip.rects.begin(), clip.rects.end(),
                     [&](const RECTL& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; });
}

RECTL region_bounds(const std::vector<RECTL>& rects) {
  if (rects.empty()) return RECTL{0, 0, 0, 0};
  RECTL bounds = rects.front();
  for (const auto& r : rects) {
    bounds.left = std::min(bounds.left, r.left);
    bounds.top = std::min(bounds.top, r.top);
    bounds.right = std::max(bounds.right, r.right);
    bounds.bottom = std::max(bounds.bottom, r.bottom);
  }
  return bounds;
}

}  // namespace winplat::gdi

using namespace winplat::gdi;

ULONG WINAPI CLIPOBJ_cEnumStart(CLIPOBJ* pco, BOOL bAll, ULONG iType, ULONG iDirection, ULONG cLimit) {
  Clip* clip = clip_of(pco);
  if (!clip) return 0;
  clip->order.clear();
  clip->next = 0;
  if (iType != CT_RECTANGLES) return 0;
  for (const auto& r : clip->rects) {
    RECTL part = r;
    // Without bAll only what lies within the bounds counts.
    if (!bAll) {
      part.left = std::max(part.left, pco->rclBounds.left);
      part.top = std::max(part.top, pco->rclBounds.top);
      part.right = std::min(part.right, pco->rclBounds.right);
      part.bottom = std::min(part.bottom, pco->rclBounds.bottom);
    }
    if (part.left < part.right && part.top < part.bottom) clip->order.push_back(part);
  }
  // The bands are stored top-down, left to right; the other directions reverse bands or their rows.
  const bool leftward = iDirection == CD_LEFTDOWN || iDirection == CD_LEFTUP;
  const bool upward = iDirection == CD_RIGHTUP || iDirection == CD_LEFTUP;
  std::stable_sort(clip->order.begin(), clip->order.end(), [&](const RECTL& a, const RECTL& b) {
    if (a.top != b.top) return upward ? a.top > b.top : a.top < b.top;
    return leftward ? a.left > b.left : a.left < b.left;
  });
  return clip->order.size() > cLimit ? 0xFFFFFFFFu : static_cast<ULONG>(clip->order.size());
}

BOOL WINAPI CLIPOBJ_bEnum(CLIPOBJ* pco, ULONG cj, ULONG* pul) {
  Clip* clip = clip_of(pco);
  if (!clip || !pul || cj < sizeof(ENUMRECTS)) return FALSE;
  auto* rects = reinterpret_cast<RECTL*>(reinterpret_cast<BYTE*>(pul) + offsetof(ENUMRECTS, arcl));
  const std::size_t room = (cj - offsetof(ENUMRECTS, arcl)) / sizeof(RECTL);
  const std::size_t count = std::min(room, clip->order.size() - std::min(clip->next, clip->order.size()));
  std::copy_n(clip->order.begin() + static_cast<std::ptrdiff_t>(clip->next), count, rects);
  *pul = static_cast<ULONG>(count);
  clip->next += count;
  return clip->next < clip->order.size();
}

PATHOBJ* WINAPI CLIPOBJ_ppoGetPath(CLIPOBJ* pco) {
  Clip* clip = clip_of(pco);
  if (!clip) return nullptr;
  PathBuilder builder;
  for (const auto& r : clip->rects) {
    builder.move_to({r.left * 16, r.top * 16});
    builder.line_to({r.right * 16, r.top * 16});
    builder.line_to({r.right * 16, r.bottom * 16});
    builder.line_to({r.left * 16, r.bottom * 16});
    builder.close_figure();
  }
  return &builder.finish().release()->obj;
}

CLIPOBJ* WINAPI EngCreateClip() {
  auto* clip = new Clip;
  set_region(*clip, {});
  return &clip->obj;
}

void WINAPI EngDeleteClip(CLIPOBJ* pco) {
  Clip* clip = clip_of(pco);
  if (!clip) return;
  clip->tag = Tag{};
  delete clip;
}
