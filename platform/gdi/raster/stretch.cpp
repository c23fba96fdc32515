// Stretching blits: the geometric mapping of rectangles, the stretch modes and the ordered dither.

#include "gdi/raster/stretch.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "gdi/raster/blit.h"

namespace winplat::gdi::raster {
namespace {

// One axis of the mapping: for each target offset, the source pixel under its centre and the source
// pixels [first, last) it covers, in source coordinates kept inside the source.
struct Axis {
  std::vector<LONG> centre;
  std::vector<LONG> first;
  // last is exclusive and always greater than first.
  std::vector<LONG> last;
};

// Only target pixels [from, to) are mapped; the axis holds them from index 0.
Axis map_axis(LONG t0, LONG t1, LONG s0, LONG s1, LONG limit, LONG from, LONG to) {
  // Records whether exactly one of the two ranges runs backwards; two reversed ranges cancel out.
  bool mirrored = false;
  if (t0 > t1) std::swap(t0, t1), mirrored = !mirrored;
  if (s0 > s1) std::swap(s0, s1), mirrored = !mirrored;
  const std::int64_t dw = static_cast<std::int64_t>(t1) - t0, sw = static_cast<std::int64_t>(s1) - s0;
  Axis axis;
  // An empty source range gives an empty axis, which run_stretch treats as nothing to draw.
  if (sw == 0) return axis;
  const auto inside = [&](std::int64_t offset) {
    // Clamping keeps offsets within [0, limit - 1], so parts of the source range past the source
    // edges repeat the edge pixels.
    return static_cast<LONG>(std::clamp<std::int64_t>(s0 + offset, 0, limit - 1));
  };
  // i is the offset from the lower target edge; only offsets inside [from, to) are computed, and
  // they are stored from index 0.
  for (std::int64_t i = from - static_cast<std::int64_t>(t0); i < to - static_cast<std::int64_t>(t0); ++i) {
    // The centre is the floor of (i + 0.5) * sw / dw. For sw 4 and dw 2: i 0 gives centre 1 and
    // range [0, 2); i 1 gives centre 3 and range [2, 4).
    std::int64_t centre = (2 * i + 1) * sw / (2 * dw);
    std::int64_t first = i * sw / dw;
    // last rounds up and is at least first + 1, so an enlarging stretch still covers one source
    // pixel; for sw 1 and dw 3, every i gets [0, 1).
    std::int64_t last = std::max(first + 1, ((i + 1) * sw + dw - 1) / dw);
    if (mirrored) {
      // Reflects the offsets within [0, sw): centre c becomes sw - 1 - c, and the range [first,
      // last) becomes [sw - last, sw - first).
      centre = sw - 1 - centre;
      std::tie(first, last) = std::pair(sw - last, sw - first);
    }
    axis.centre.push_back(inside(centre));
    axis.first.push_back(inside(first));
    // Clamping can collapse the range, so last stays at least one past the clamped first, and
    // every target pixel has at least one source pixel.
    axis.last.push_back(std::max(inside(first) + 1, inside(last - 1) + 1));
  }
  return axis;
}

// A 4 x 4 ordered-dither matrix holding each threshold from 0 to 15 once.
constexpr BYTE kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// A level is on when level / 255 exceeds (2t + 1) / 32: threshold 0 needs a level of 8 or more,
// and threshold 15 needs 248 or more.
bool dither_on(ULONG level, BYTE threshold) { return level * 32 > (2u * threshold + 1) * 255; }

// The remainder is never negative, so the pattern continues across negative coordinates:
// modulo4(-1) is 3.
LONG modulo4(LONG value) { return static_cast<LONG>(((static_cast<std::int64_t>(value) % 4) + 4) % 4); }

// Colours here are 0x00BBGGRR, with red in the low byte.
ULONG red(ULONG rgb) { return rgb & 0xFF; }
ULONG green(ULONG rgb) { return rgb >> 8 & 0xFF; }
ULONG blue(ULONG rgb) { return rgb >> 16 & 0xFF; }

class Colors {
 public:
  explicit Colors(const Stretch& stretch) : stretch_(stretch) {
    // A PAL_BGR palette stands in for any palette the stretch leaves null.
    static const PaletteObject bgr = [] {
      PaletteObject palette;
      palette.mode = PAL_BGR;
      return palette;
    }();
    translated_ = stretch.translated_palette ? stretch.translated_palette : &bgr;
    target_ = stretch.target_palette ? stretch.target_palette : &bgr;
    // These are the target values of the eight corners of the colour cube, with the same bit order
    // as the engine's 4 bpp palette; index 7 is white.
    for (ULONG i = 0; i < 8; ++i)
      primaries_[i] = device_color(*target_, (i & 1 ? 0x0000FFu : 0) | (i & 2 ? 0x00FF00u : 0) | (i & 4 ? 0xFF0000u : 0));
  }

  // The last value is cached because averaging meets runs of equal source values. A source palette
  // reads the value directly; otherwise the value goes through xlate first, then the translated
  // palette.
  ULONG rgb(ULONG value) {
    if (value != last_value_ || !cached_) {
      cached_ = true;
      last_value_ = value;
      last_rgb_ = stretch_.source_palette ? rgb_color(*stretch_.source_palette, value)
                                          : rgb_color(*translated_, XLATEOBJ_iXlate(stretch_.xlate, value));
    }
    return last_rgb_;
  }

  // The target value for an average colour at a target pixel.
  ULONG halftone(ULONG rgb, LONG x, LONG y) const {
    const BYTE threshold =
        kBayer[modulo4(y - stretch_.halftone_origin.y)][modulo4(x - stretch_.halftone_origin.x)];
    switch (stretch_.target.format) {
      case BMF_1BPP: {
        // A weighted grey with 30, 59 and 11 percent, so white stays 255.
        const ULONG grey = (30 * red(rgb) + 59 * green(rgb) + 11 * blue(rgb)) / 100;
        return primaries_[dither_on(grey, threshold) ? 7 : 0];
      }
      case BMF_4BPP:
        // Each channel is dithered on its own against the same threshold.
        return primaries_[(dither_on(red(rgb), threshold) ? 1 : 0) | (dither_on(green(rgb), threshold) ? 2 : 0) |
                          (dither_on(blue(rgb), threshold) ? 4 : 0)];
      // Deeper formats take the target palette's value for the average colour, with no dither.
      default: return device_color(*target_, rgb);
    }
  }

 private:
  const Stretch& stretch_;
  const PaletteObject* translated_ = nullptr;
  const PaletteObject* target_ = nullptr;
  std::array<ULONG, 8> primaries_{};
  bool cached_ = false;
  ULONG last_value_ = 0;
  ULONG last_rgb_ = 0;
};

}  // namespace

// Swaps the edges of each axis as needed so that left <= right and top <= bottom.
RECTL ordered(const RECTL& rect) {
  return RECTL{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
               std::max(rect.top, rect.bottom)};
}

void run_stretch(const Stretch& s, const std::vector<RECTL>& rects) {
  const RECTL source = ordered(s.source_rect);
  const RECTL whole = ordered(s.target_rect);
  const auto extent = [](LONG low, LONG high) { return static_cast<std::int64_t>(high) - low; };
  // True when either source axis is wider than the target's; it matters only in the BLACKONWHITE
  // and WHITEONBLACK modes.
  const bool shrinking = extent(source.left, source.right) > extent(whole.left, whole.right) ||
                         extent(source.top, source.bottom) > extent(whole.top, whole.bottom);
  // The mapping is kept for the target pixels the rectangles reach, whatever the rectangle's size.
  RECTL target = intersect(whole, s.target.bounds());
  // Starts inverted, so it stays empty unless some rectangle reaches the target.
  RECTL reached{target.right, target.bottom, target.left, target.top};
  for (const RECTL& rect : rects) {
    const RECTL part = intersect(rect, target);
    if (empty(part)) continue;
    reached = RECTL{std::min(reached.left, part.left), std::min(reached.top, part.top),
                    std::max(reached.right, part.right), std::max(reached.bottom, part.bottom)};
  }
  if (empty(reached)) return;
  target = reached;
  // The rectangles go in unordered, so map_axis can see mirroring.
  const Axis ax = map_axis(s.target_rect.left, s.target_rect.right, s.source_rect.left, s.source_rect.right,
                           s.source.width, target.left, target.right);
  const Axis ay = map_axis(s.target_rect.top, s.target_rect.bottom, s.source_rect.top, s.source_rect.bottom,
                           s.source.height, target.top, target.bottom);
  // Empty when the source has zero width or height.
  if (ax.centre.empty() || ay.centre.empty()) return;
  const ULONG keep = value_mask(s.target.format);
  Colors colors(s);
  for (const RECTL& rect : rects) {
    const RECTL part = intersect(rect, target);
    for (LONG y = part.top; y < part.bottom; ++y) {
      const std::size_t iy = static_cast<std::size_t>(y - target.top);
      for (LONG x = part.left; x < part.right; ++x) {
        const std::size_t ix = static_cast<std::size_t>(x - target.left);
        const LONG sx = ax.centre[ix], sy = ay.centre[iy];
        if (s.mask) {
          // The mask follows the source pixel under the centre, offset from the ordered source's
          // corner.
          const LONG mx = s.mask_point.x + sx - source.left, my = s.mask_point.y + sy - source.top;
          // A mask bit of 0 skips the pixel; positions outside the mask draw.
          if (s.mask->contains(mx, my) && s.mask->get(mx, my) == 0) continue;
        }
        const ULONG centre = s.source.get(sx, sy);
        // Transparency compares the untranslated source value under the centre, in halftone mode
        // too.
        if (s.transparent && centre == *s.transparent) continue;
        if (s.mode == HALFTONE) {
          std::uint64_t r = 0, g = 0, b = 0, n = 0;
          for (LONG v = ay.first[iy]; v < ay.last[iy]; ++v) {
            for (LONG u = ax.first[ix]; u < ax.last[ix]; ++u, ++n) {
              const ULONG rgb = colors.rgb(s.source.get(u, v));
              r += red(rgb), g += green(rgb), b += blue(rgb);
            }
          }
          // Rounds to the nearest value; n is at least 1, because every last exceeds its first.
          const auto average = [n](std::uint64_t sum) { return static_cast<ULONG>((sum + n / 2) / n); };
          s.target.set(x, y, colors.halftone(average(r) | average(g) << 8 | average(b) << 16, x, y) & keep);
          continue;
        }
        ULONG value = centre;
        if (shrinking && (s.mode == BLACKONWHITE || s.mode == WHITEONBLACK)) {
          // BLACKONWHITE ANDs every covered value, starting from all ones, so a 0 bit in any of
          // them survives; WHITEONBLACK ORs them from 0, so any 1 bit survives.
          value = s.mode == BLACKONWHITE ? 0xFFFFFFFFu : 0;
          for (LONG v = ay.first[iy]; v < ay.last[iy]; ++v)
            for (LONG u = ax.first[ix]; u < ax.last[ix]; ++u)
              value = s.mode == BLACKONWHITE ? value & s.source.get(u, v) : value | s.source.get(u, v);
        }
        // The value is translated for the target and cut to the target's bits.
        s.target.set(x, y, XLATEOBJ_iXlate(s.xlate, value) & keep);
      }
    }
  }
}

}  // namespace winplat::gdi::raster
