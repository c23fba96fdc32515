// Cosmetic lines: the pixels the diamond rule lights (end pixel excluded), styles by style steps with the
// style state carried along, and clipping.

#include <gtest/gtest.h>

#include <set>

#include "gdi/coverage/tests/coverage_test_support.h"

namespace {

using namespace coverage_test;
using Pixels = std::set<std::pair<LONG, LONG>>;
using winplat::gdi::StyleSteps;

Pixels pixels_of(const std::vector<Span>& spans) {
  Pixels out;
  for (const Span& s : spans)
    for (LONG x = s.left; x < s.right; ++x) out.insert({x, s.y});
  return out;
}

Pixels draw(const Path& path, LINEATTRS& line, const StyleSteps& steps, const ClipArea& area) {
  Collected out;
  EXPECT_TRUE(winplat::gdi::cosmetic_line_coverage(path, line, steps, area, out.sink()));
  return pixels_of(out.spans);
}

Pixels draw_solid(const std::vector<Pt>& points, const ClipArea& area) {
  LINEATTRS line{};
  return draw(*polygon({points}, false), line, {}, area);
}

TEST(CosmeticLineCoverage, PixelsOfTheDiamondRule) {
  struct Case {
    Pt from, to;
    Pixels expected;
  };
  const Case cases[] = {
      {{1, 1}, {6, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},  // horizontal, last pixel out
      {{1, 2}, {1, 6}, {{1, 2}, {1, 3}, {1, 4}, {1, 5}}},          // vertical
      {{2, 2}, {6, 6}, {{2, 2}, {3, 3}, {4, 4}, {5, 5}}},          // diagonal
      {{6, 8}, {1, 8}, {{6, 8}, {5, 8}, {4, 8}, {3, 8}, {2, 8}}},  // leftward: starts at 6, ends before 1
      // x-major 3/8: y = 9.5 at column 4 lights the upper pixel.
      {{0, 9}, {8, 12}, {{0, 9}, {1, 9}, {2, 10}, {3, 10}, {4, 10}, {5, 11}, {6, 11}, {7, 12}}},
      // y-major upward: x = 9.5 and 8.5 light the left pixel.
      {{10, 12}, {8, 4}, {{10, 12}, {10, 11}, {9, 10}, {9, 9}, {9, 8}, {9, 7}, {8, 6}, {8, 5}}},
      // Ends in no diamond: only the columns crossed between them.
      {{1.375, 14.25}, {5.625, 14.25}, {{2, 14}, {3, 14}, {4, 14}, {5, 14}}},
      // Starts inside the diamond of (1,15) right of its centre, ends inside that of (4,15).
      {{1.25, 15}, {4.25, 15}, {{1, 15}, {2, 15}, {3, 15}}},
      // Slope 1 through diamond corners: the left corner belongs to the pixel.
      {{8.5, 1}, {12.5, 5}, {{9, 1}, {10, 2}, {11, 3}, {12, 4}}},
      // Within one diamond: nothing.
      {{3, 3}, {3.25, 3.125}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(draw_solid({c.from, c.to}, whole(16, 16)), c.expected)
        << "from " << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
}

TEST(CosmeticLineCoverage, ClippedByRegionAndFarEndsCostNothing) {
  const Pixels diagonal = draw_solid({{0, 0}, {10, 10}}, area_of({{0, 0, 3, 3}, {5, 5, 8, 8}}));
  EXPECT_EQ(diagonal, (Pixels{{0, 0}, {1, 1}, {2, 2}, {5, 5}, {6, 6}, {7, 7}}));
  Pixels row;
  for (LONG x = 0; x < 16; ++x) row.insert({x, 5});
  EXPECT_EQ(draw_solid({{-100000000, 5}, {100000000, 5}}, whole(16, 16)), row);
}

TEST(CosmeticLineCoverage, StylesFromTheStyleStateWhichMovesOn) {
  FLOAT_LONG dash_gap[] = {{.l = 3}, {.l = 1}};
  FLOAT_LONG even[] = {{.l = 1}, {.l = 1}};
  FLOAT_LONG odd[] = {{.l = 1}, {.l = 2}, {.l = 1}};
  struct Case {
    const char* name;
    std::vector<Pt> points;
    FLONG flags;
    FLOAT_LONG* style;
    ULONG count;
    StyleSteps steps;
    LONG state;
    Pixels expected;
    LONG state_after;
  };
  const Case cases[] = {
      // Every other pixel, on around the corner: 15 pixels leave the state at 1.
      {"alternate", {{0, 1}, {10, 1}, {10, 6}}, LA_ALTERNATE, nullptr, 0, {}, 0,
       {{0, 1}, {2, 1}, {4, 1}, {6, 1}, {8, 1}, {10, 1}, {10, 3}, {10, 5}}, 0x10000},
      // Style unit of two pixels: dash 6, gap 2; from 1.5 units in, 14 pixels end half a unit in.
      {"dash", {{0, 3}, {14, 3}}, LA_STYLED, dash_gap, 2, {1, 1, 2}, 0x10001,
       {{0, 3}, {1, 3}, {2, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3}, {10, 3}, {13, 3}}, 0x00001},
      // The first entry a gap: 6 off, 2 on.
      {"start gap", {{0, 5}, {14, 5}}, LA_STYLED | LA_STARTGAP, dash_gap, 2, {1, 1, 2}, 0,
       {{6, 5}, {7, 5}}, 0x30000},
      // Rows advance the style twice as fast as columns.
      {"steps", {{0, 10}, {8, 10}, {8, 18}}, LA_STYLED, even, 2, {1, 2, 2}, 0,
       {{0, 10}, {1, 10}, {4, 10}, {5, 10}, {8, 10}, {8, 12}, {8, 14}, {8, 16}}, 0},
      // An odd count repeats with dashes and gaps swapped: on 1, off 2, on 1, off 1, on 2, off 1.
      {"odd", {{0, 12}, {12, 12}}, LA_STYLED, odd, 3, {}, 0, {{0, 12}, {3, 12}, {5, 12}, {6, 12}, {8, 12}, {11, 12}},
       0x40000},
  };
  for (const Case& c : cases) {
    LINEATTRS line{};
    line.fl = c.flags;
    line.cstyle = c.count;
    line.pstyle = c.style;
    line.elStyleState.l = c.state;
    EXPECT_EQ(draw(*polygon({c.points}, false), line, c.steps, whole(20, 20)), c.expected) << c.name;
    EXPECT_EQ(line.elStyleState.l, c.state_after) << c.name;
  }
}

TEST(CosmeticLineCoverage, FigureMarkedToResetStyleStartsItAnew) {
  FLOAT_LONG dash_gap[] = {{.l = 2}, {.l = 2}};
  auto path = polygon({{{0, 0}, {3, 0}}, {{0, 2}, {6, 2}}}, false);
  path->records.back().flags |= PD_RESETSTYLE;
  LINEATTRS line{};
  line.fl = LA_STYLED;
  line.cstyle = 2;
  line.pstyle = dash_gap;
  // Without the reset the second figure would go on 3 pixels into the style.
  EXPECT_EQ(draw(*path, line, {}, whole(8, 4)), (Pixels{{0, 0}, {1, 0}, {0, 2}, {1, 2}, {4, 2}, {5, 2}}));
  EXPECT_EQ(line.elStyleState.l, 0x20000);
}

// Whether the segment a-b (1/32 pixel units) meets the diamond of pixel (x, y): its inside only, or
// with its border. Exact: each of the diamond's four sides bounds the segment's parameter t.
bool meets_diamond(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, LONG x, LONG y,
                   bool with_border) {
  std::int64_t low_num = 0, low_den = 1, high_num = 1, high_den = 1;  // t in [low, high]
  for (int sx : {-1, 1}) {
    for (int sy : {-1, 1}) {
      // sx (px - 32x) + sy (py - 32y) - 16 < 0 along p = a + t (b - a).
      const std::int64_t c0 = sx * (ax - 32 * x) + sy * (ay - 32 * y) - 16;
      const std::int64_t c1 = sx * (bx - ax) + sy * (by - ay);
      if (c1 == 0) {
        if (c0 > 0 || (c0 == 0 && !with_border)) return false;
      } else if (c1 > 0) {  // t < -c0 / c1
        if (-c0 * high_den < high_num * c1) high_num = -c0, high_den = c1;
      } else if (c0 * low_den > low_num * -c1) {  // t > c0 / -c1
        low_num = c0, low_den = -c1;
      }
    }
  }
  const std::int64_t low = low_num * high_den, high = high_num * low_den;
  return with_border ? low <= high : low < high;
}

TEST(CosmeticLineCoverage, AgreesWithTheDiamondsOfRandomLines) {
  std::uint32_t seed = 7;
  const auto next = [&](std::uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<LONG>((seed >> 8) % range);
  };
  for (int line = 0; line < 600; ++line) {
    // Every other line on half pixels, where ends sit on diamond corners; every third one diagonal.
    const LONG grid = line % 2 ? 1 : 8;
    const auto coordinate = [&] { return (next(16 * 12) + 32) / grid * grid; };
    const POINTFIX a{coordinate(), coordinate()};
    POINTFIX b{coordinate(), coordinate()};
    if (line % 3 == 0) b.y = a.y + (next(2) ? 1 : -1) * std::abs(b.x - a.x);
    PathBuilder builder;
    builder.move_to(a);
    builder.line_to(b);
    LINEATTRS attrs{};
    const Pixels lit = draw(*builder.finish(), attrs, {}, whole(20, 20));
    const std::int64_t ax = 2 * a.x, ay = 2 * a.y, bx = 2 * b.x, by = 2 * b.y;
    for (LONG y = 0; y < 20; ++y) {
      for (LONG x = 0; x < 20; ++x) {
        const bool is_lit = lit.count({x, y}) != 0;
        const bool end_inside = meets_diamond(bx, by, bx, by, x, y, true);
        // Crossing a diamond lights it, unless the line ends there; a lit pixel's diamond is always met.
        const auto where = [&] {
          return "line (" + std::to_string(a.x) + "," + std::to_string(a.y) + ")-(" + std::to_string(b.x) + "," +
                 std::to_string(b.y) + ") at " + std::to_string(x) + "," + std::to_string(y);
        };
        if (meets_diamond(ax, ay, bx, by, x, y, false) && !end_inside) {
          EXPECT_TRUE(is_lit) << where();
        }
        if (is_lit) {
          EXPECT_TRUE(meets_diamond(ax, ay, bx, by, x, y, true)) << where();
          EXPECT_FALSE(meets_diamond(bx, by, bx, by, x, y, false)) << where();
        }
      }
    }
  }
}

}  // namespace
