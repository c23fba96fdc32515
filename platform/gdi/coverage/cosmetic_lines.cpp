// Cosmetic lines: one pixel wide, lit by the diamond rule. Every pixel (x, y) owns the diamond
// |px - x| + |py - y| < 1/2 plus two of its corners (right and bottom; left and bottom on lines of slope
// exactly 1); a line lights each pixel whose diamond it touches, except the one its end lies in. A line
// whose major axis is x lights one pixel per column, on ties the upper one; otherwise one per row, on ties
// the left one. Work is exact: 28.4 points doubled to 1/32 pixel, so diamond corners are integers.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "gdi/coverage/coverage.h"
#include "gdi/coverage/line_style.h"

namespace winplat::gdi {
namespace {

using I64 = std::int64_t;
using I128 = __int128;

constexpr I64 kPixel = 32;  // one pixel in 1/32 units
constexpr I64 kHalf = 16;

I64 floor_div(I128 a, I128 b) {  // b > 0
  I128 q = a / b;
  if (a % b != 0 && a < 0) --q;
  return static_cast<I64>(q);
}
I64 ceil_div(I128 a, I128 b) { return -floor_div(-a, b); }

struct Point {
  I64 x;
  I64 y;
};

// The pixel whose diamond holds p, if any.
std::optional<Point> diamond_holding(Point p, bool diagonal) {
  const I64 cx = floor_div(p.x, kPixel), cy = floor_div(p.y, kPixel);
  for (I64 x = cx; x <= cx + 1; ++x) {
    for (I64 y = cy; y <= cy + 1; ++y) {
      const I64 dx = p.x - x * kPixel, dy = p.y - y * kPixel;
      const I64 distance = std::abs(dx) + std::abs(dy);
      if (distance < kHalf) return Point{x, y};
      const bool bottom = dx == 0 && dy == kHalf;
      const bool side = dy == 0 && dx == (diagonal ? -kHalf : kHalf);
      if (distance == kHalf && (bottom || side)) return Point{x, y};
    }
  }
  return std::nullopt;
}

// Where the style stands: the entry and how far into it, moving on pixel by pixel.
class StyleCursor {
 public:
  StyleCursor(const std::vector<I64>& lengths, I64 period, I64 position) : lengths_(lengths) {
    advance(((position % period) + period) % period);
  }
  void advance(I64 by) {
    into_ += by;
    while (into_ >= lengths_[index_]) {
      into_ -= lengths_[index_];
      index_ = (index_ + 1) % lengths_.size();
    }
  }
  bool on() const { return index_ % 2 == 0; }

 private:
  const std::vector<I64>& lengths_;
  std::size_t index_ = 0;
  I64 into_ = 0;
};

struct LineStyleState {
  std::optional<LineStyle<I64>> style;  // none: solid
  I64 step_x = 1;                       // style advance per pixel of an x-major line
  I64 step_y = 1;
  I64 position = 0;                     // in 1/den style units
};

class SegmentWalker {
 public:
  SegmentWalker(const ClipArea& area, LineStyleState& style, std::vector<Span>& out)
      : area_(area), style_(style), out_(out) {}

  void walk(POINTFIX from, POINTFIX to) {
    const Point a{I64{from.x} * 2, I64{from.y} * 2}, b{I64{to.x} * 2, I64{to.y} * 2};
    if (a.x == b.x && a.y == b.y) return;
    // A solid line that cannot reach the clip's bounds costs nothing more (a styled one still counts its pixels).
    const RECTL& bounds = area_.bounds;
    if (!style_.style && (std::max(a.x, b.x) < (I64{bounds.left} - 1) * kPixel ||
                          std::min(a.x, b.x) > I64{bounds.right} * kPixel ||
                          std::max(a.y, b.y) < (I64{bounds.top} - 1) * kPixel ||
                          std::min(a.y, b.y) > I64{bounds.bottom} * kPixel))
      return;
    const bool x_major = std::abs(b.x - a.x) >= std::abs(b.y - a.y);
    const bool diagonal = std::abs(b.x - a.x) == std::abs(b.y - a.y);
    // Major and minor axes: the walk runs along the major one.
    const auto major = [&](Point p) { return x_major ? p.x : p.y; };
    const auto minor = [&](Point p) { return x_major ? p.y : p.x; };
    const I64 am = major(a), an = minor(a), d_major = major(b) - am, d_minor = minor(b) - an;
    const I64 s = d_major > 0 ? 1 : -1;
    // Columns strictly between the end points, plus the one at or behind the start whose diamond holds it.
    I64 first = s > 0 ? floor_div(am, kPixel) + 1 : ceil_div(am, kPixel) - 1;
    I64 last = s > 0 ? ceil_div(major(b), kPixel) - 1 : floor_div(major(b), kPixel) + 1;
    // minor(c) = an + (32c - am) * d_minor / d_major; the pixel is ceil((minor - 16) / 32), ties upward.
    const I64 den = kPixel * std::abs(d_major);
    const auto numerator = [&](I64 c) {
      return (I128{an} * d_major + (I128{c} * kPixel - am) * d_minor - I128{kHalf} * d_major) * s;
    };
    // A start in a diamond at or behind the first column crossed lights that diamond's pixel (on a
    // diagonal through a corner it is not the one the column's tie rule picks).
    const auto start_pixel = diamond_holding(a, diagonal);
    std::optional<I64> start_minor;
    if (start_pixel && (s > 0 ? major(*start_pixel) * kPixel <= am : major(*start_pixel) * kPixel >= am)) {
      first = major(*start_pixel);
      start_minor = minor(*start_pixel);
    }
    const auto end_pixel = diamond_holding(b, diagonal);
    if (end_pixel && major(*end_pixel) == last && minor(*end_pixel) == ceil_div(numerator(last), den)) last -= s;
    const I64 count = (last - first) * s + 1;
    if (count <= 0) return;
    const auto [from_c, to_c] = visible_columns(first, last, s, x_major, an, am, d_minor, d_major);
    const I64 step_style = x_major ? style_.step_x : style_.step_y;
    if (from_c * s <= to_c * s) {
      const I128 num = numerator(from_c);
      I64 k = ceil_div(num, den);
      I64 rest = static_cast<I64>(num - I128{k} * den);  // in (-den, 0]
      std::optional<StyleCursor> cursor;
      if (style_.style)
        cursor.emplace(style_.style->dashes(), style_.style->period(),
                       style_.style->dash_position(style_.position + (from_c - first) * s * step_style));
      // A step of one column moves the numerator by 32 * d_minor, at most one pixel's worth.
      for (I64 c = from_c;; c += s) {
        const I64 n = c == first && start_minor ? *start_minor : k;
        if (!cursor || cursor->on()) light(x_major ? c : n, x_major ? n : c);
        if (c == to_c) break;
        if (cursor) cursor->advance(step_style);
        rest += kPixel * d_minor;
        if (rest > 0) {
          ++k;
          rest -= den;
        } else if (rest <= -den) {
          --k;
          rest += den;
        }
      }
    }
    if (style_.style) style_.position = (style_.position + count * step_style) % style_.style->period();
  }

 private:
  // The columns of [first, last] (in walking order) that can reach the clip bounds.
  std::pair<I64, I64> visible_columns(I64 first, I64 last, I64 s, bool x_major, I64 an, I64 am, I64 d_minor,
                                      I64 d_major) const {
    const RECTL& b = area_.bounds;
    I64 low = x_major ? b.left : b.top, high = (x_major ? b.right : b.bottom) - 1;
    // The minor range bounds the major one too, with a column of slack for rounding.
    if (d_minor != 0) {
      const double n_low = (x_major ? b.top : b.left) - 1.0, n_high = (x_major ? b.bottom : b.right) + 0.0;
      const auto column_at = [&](double n) {
        return (am + (n * kPixel - an) * static_cast<double>(d_major) / d_minor) / kPixel;
      };
      const double c1 = column_at(n_low), c2 = column_at(n_high);
      low = std::max<I64>(low, static_cast<I64>(std::max(std::floor(std::min(c1, c2)) - 2, -4e18)));
      high = std::min<I64>(high, static_cast<I64>(std::min(std::ceil(std::max(c1, c2)) + 2, 4e18)));
    }
    I64 from = first, to = last;
    if (s > 0) {
      from = std::max(from, low);
      to = std::min(to, high);
    } else {
      from = std::min(from, high);
      to = std::max(to, low);
    }
    return {from, to};
  }

  void light(I64 x, I64 y) {
    const RECTL& b = area_.bounds;
    if (x < b.left || x >= b.right || y < b.top || y >= b.bottom) return;
    const LONG px = static_cast<LONG>(x), py = static_cast<LONG>(y);
    if (!out_.empty() && out_.back().y == py) {
      if (out_.back().right == px) {
        ++out_.back().right;
        return;
      }
      if (out_.back().left == px + 1) {
        --out_.back().left;
        return;
      }
    }
    out_.push_back({py, px, px + 1});
  }

  const ClipArea& area_;
  LineStyleState& style_;
  std::vector<Span>& out_;
};

}  // namespace

bool cosmetic_line_coverage(const Path& path, LINEATTRS& line, const StyleSteps& steps, const ClipArea& area,
                            const SpanSink& sink) {
  if (area.rects.empty()) return true;
  LineStyleState style;
  const bool alternate = line.fl & LA_ALTERNATE;
  const I64 den = alternate ? 1 : std::max<LONG>(steps.den, 1);
  std::vector<I64> lengths;
  if (alternate) {
    lengths = {1, 1};
  } else {
    for (ULONG i = 0; line.pstyle && i < line.cstyle; ++i) lengths.push_back(std::abs(I64{line.pstyle[i].l}) * den);
  }
  LineStyle<I64> pattern(lengths, !alternate && (line.fl & LA_STARTGAP));
  if (!pattern.solid()) {
    style.style = pattern;
    style.step_x = alternate ? 1 : std::max<LONG>(steps.x, 0);
    style.step_y = alternate ? 1 : std::max<LONG>(steps.y, 0);
    const auto state = static_cast<std::uint32_t>(line.elStyleState.l);
    style.position = (I64{state >> 16} * den + (state & 0xFFFF)) % pattern.period();
  }
  std::vector<Span> spans;
  SegmentWalker walker(area, style, spans);
  const std::vector<bool> resets = style_resets(path);
  std::size_t figure = 0;
  for (const Polyline& polyline : flatten(path)) {
    if (figure < resets.size() && resets[figure++]) style.position = 0;
    auto points = polyline.points;
    if (polyline.closed && points.size() > 1) points.push_back(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) walker.walk(points[i - 1], points[i]);
  }
  if (style.style) line.elStyleState.l = static_cast<LONG>(((style.position / den) << 16) | (style.position % den));
  normalize_spans(spans);
  spans = clip_spans(spans, area);
  return spans.empty() || sink(spans);
}

}  // namespace winplat::gdi
