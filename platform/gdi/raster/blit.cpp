// The engine's bit-block transfer over engine bitmaps.

#include "gdi/raster/blit.h"

#include <algorithm>
#include <cstring>

#include "gdi/engine_objects.h"
#include "gdi/raster/rop.h"

namespace winplat::gdi::raster {
namespace {

bool within_limits(LONG value) { return value >= -kCoordinateLimit && value <= kCoordinateLimit; }

bool trivial(XLATEOBJ* xlate) { return !xlate || (xlate->flXlate & XO_TRIVIAL); }

// A top-down copy of the source rows that the rectangles read.
struct SourceSnapshot {
  std::vector<BYTE> bytes;
  OffsetPixels pixels;
};

SourceSnapshot snapshot(const OffsetPixels& source, const std::vector<RECTL>& rects) {
  LONG top = source.view.height, bottom = 0;
  for (const RECTL& r : rects) {
    top = std::min(top, r.top + source.dy);
    bottom = std::max(bottom, r.bottom + source.dy);
  }
  SourceSnapshot copy;
  copy.pixels = source;
  if (top >= bottom) return copy;
  const std::size_t stride = static_cast<std::size_t>(std::abs(source.view.delta));
  copy.bytes.resize(stride * static_cast<std::size_t>(bottom - top));
  for (LONG y = top; y < bottom; ++y)
    std::memcpy(copy.bytes.data() + stride * static_cast<std::size_t>(y - top), source.view.row(y), stride);
  copy.pixels.view.scan0 = copy.bytes.data();
  copy.pixels.view.delta = static_cast<LONG>(stride);
  copy.pixels.view.height = bottom - top;
  copy.pixels.dy -= top;
  return copy;
}

bool same_bits(const PixelView& a, const PixelView& b) {
  const std::ptrdiff_t span_a = static_cast<std::ptrdiff_t>(std::abs(a.delta)) * a.height;
  const std::ptrdiff_t span_b = static_cast<std::ptrdiff_t>(std::abs(b.delta)) * b.height;
  const BYTE* low_a = a.delta < 0 ? a.row(a.height - 1) : a.scan0;
  const BYTE* low_b = b.delta < 0 ? b.row(b.height - 1) : b.scan0;
  return low_a < low_b + span_b && low_b < low_a + span_a;
}

// A plain copy between equal byte-sized formats: whole rows at once.
bool copy_rows(const BitBlt& blt, const OffsetPixels& source, const std::vector<RECTL>& rects) {
  const ULONG bits = bits_per_pixel(blt.target.format);
  if (blt.rop4 != 0xCCCC || blt.mask || !trivial(blt.xlate) || source.view.format != blt.target.format || bits < 8)
    return false;
  const std::size_t bytes = bits / 8;
  for (const RECTL& r : rects)
    for (LONG y = r.top; y < r.bottom; ++y)
      std::memmove(blt.target.row(y) + bytes * static_cast<std::size_t>(r.left),
                   source.view.row(y + source.dy) + bytes * static_cast<std::size_t>(r.left + source.dx),
                   bytes * static_cast<std::size_t>(r.right - r.left));
  return true;
}

// Rops that give one value whatever the destination: a constant, or a solid brush without source.
std::optional<ULONG> uniform_value(const BitBlt& blt) {
  const BYTE rop = foreground_rop3(blt.rop4);
  if (blt.mask || rop3_uses_destination(rop) || rop3_uses_source(rop)) return std::nullopt;
  if (!rop3_uses_pattern(rop)) return apply_rop3(rop, 0, 0, 0);
  if (!blt.brush || !blt.brush->uniform()) return std::nullopt;
  return apply_rop3(rop, blt.brush->color(0, 0), 0, 0);
}

}  // namespace

bool within_limits(const RECTL* rect) {
  return !rect || (within_limits(LONG{rect->left}) && within_limits(LONG{rect->top}) &&
                   within_limits(LONG{rect->right}) && within_limits(LONG{rect->bottom}));
}

bool within_limits(const POINTL* point) {
  return !point || (within_limits(LONG{point->x}) && within_limits(LONG{point->y}));
}

bool empty(const RECTL& rect) { return rect.left >= rect.right || rect.top >= rect.bottom; }

RECTL intersect(const RECTL& a, const RECTL& b) {
  return RECTL{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
}

RECTL offset(const RECTL& rect, LONG dx, LONG dy) {
  return RECTL{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

std::vector<RECTL> clip_rects(CLIPOBJ* clip, const RECTL& bounds) {
  std::vector<RECTL> rects;
  const auto add = [&](const RECTL& r) {
    const RECTL part = intersect(r, bounds);
    if (!empty(part)) rects.push_back(part);
  };
  if (!clip || clip->iDComplexity == DC_TRIVIAL) {
    add(bounds);
  } else if (clip->iDComplexity == DC_RECT) {
    add(clip->rclBounds);
  } else if (Clip* record = clip_of(clip)) {
    for (const RECTL& r : record->rects) add(intersect(r, clip->rclBounds));
  } else {
    add(clip->rclBounds);
  }
  return rects;
}

void run_bitblt(const BitBlt& blt, const std::vector<RECTL>& rects) {
  std::optional<SourceSnapshot> copy;
  const OffsetPixels* source = blt.source ? &*blt.source : nullptr;
  if (source && same_bits(source->view, blt.target)) {
    copy = snapshot(*source, rects);
    source = &copy->pixels;
  }
  if (source && copy_rows(blt, *source, rects)) return;
  if (const auto value = uniform_value(blt)) return fill_rects(blt.target, rects, *value);
  const BYTE foreground = foreground_rop3(blt.rop4);
  const BYTE background = background_rop3(blt.rop4);
  const ULONG keep = value_mask(blt.target.format);
  ULONG last_in = 0, last_out = XLATEOBJ_iXlate(blt.xlate, 0);
  for (const RECTL& r : rects) {
    for (LONG y = r.top; y < r.bottom; ++y) {
      auto pattern = blt.brush ? blt.brush->row(r.left, y) : BrushPixels::Row();
      for (LONG x = r.left; x < r.right; ++x, pattern.next()) {
        BYTE rop = foreground;
        if (blt.mask) {
          const LONG mx = x + blt.mask->dx, my = y + blt.mask->dy;
          if (blt.mask->view.contains(mx, my) && blt.mask->view.get(mx, my) == 0) rop = background;
        }
        if (rop == kRopLeaveDestination) continue;
        ULONG s = 0;
        if (source && rop3_uses_source(rop)) {
          const ULONG value = source->view.get(x + source->dx, y + source->dy);
          if (value != last_in) {
            last_in = value;
            last_out = XLATEOBJ_iXlate(blt.xlate, value);
          }
          s = last_out;
        }
        const ULONG p = rop3_uses_pattern(rop) ? pattern.color() : 0;
        const ULONG d = rop3_uses_destination(rop) ? blt.target.get(x, y) : 0;
        blt.target.set(x, y, apply_rop3(rop, p, s, d) & keep);
      }
    }
  }
}

void fill_rects(const PixelView& target, const std::vector<RECTL>& rects, ULONG value) {
  value &= value_mask(target.format);
  for (const RECTL& r : rects)
    for (LONG y = r.top; y < r.bottom; ++y) target.fill(y, r.left, r.right, value);
}

}  // namespace winplat::gdi::raster
