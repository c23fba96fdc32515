// Geometric wide lines: end caps, joins, the miter limit, styles in world units through the transform and
// the style state carried along.

#include <gtest/gtest.h>

#include "gdi/coverage/tests/coverage_test_support.h"

namespace {

using namespace coverage_test;

// Only the pen fields are set. Style fields stay zero, so the line is unstyled unless a caller
// adds LA_STYLED.
LINEATTRS geometric(FLOATL width, ULONG cap, ULONG join, FLOATL miter_limit) {
  LINEATTRS line{};
  line.fl = LA_GEOMETRIC;
  line.iEndCap = cap;
  line.iJoin = join;
  line.elWidth.e = width;
  line.eMiterLimit = miter_limit;
  return line;
}

// The LINEATTRS is taken by non-const reference because wide_line_coverage can write elStyleState
// back, and the style test checks that value.
std::vector<Span> stroked(const Path& path, const XFORML* xform, LINEATTRS& line, LONG width, LONG height) {
  Collected out;
  EXPECT_TRUE(winplat::gdi::wide_line_coverage(path, xform, line, whole(width, height), out.sink()));
  return out.spans;
}

// Width 4 around y 5.25 spans 3.25..7.25, which is rows 4..7. Butt ends at 2.25 and 9.75 give
// columns 3..9. Square caps add half the width to each end, giving columns 1..11. Round caps on
// row 7 reach only √(4 − 1.75²) ≈ 0.97 past each end, giving columns 2..10.
TEST(WideLineCoverage, EachEndCap) {
  struct Case {
    ULONG cap;
    Art expected;
  };
  const Art blank(4, "............");
  const Case cases[] = {
      {ENDCAP_BUTT, {"...#######..", "...#######..", "...#######..", "...#######.."}},
      {ENDCAP_SQUARE, {".###########", ".###########", ".###########", ".###########"}},
      {ENDCAP_ROUND, {".###########", ".###########", ".###########", "..#########."}},
  };
  for (const Case& c : cases) {
    auto path = polygon({{{2.25, 5.25}, {9.75, 5.25}}}, false);
    LINEATTRS line = geometric(4, c.cap, JOIN_MITER, 10);
    Art expected = blank;
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    expected.insert(expected.end(), 3, "............");
    EXPECT_EQ(art(stroked(*path, nullptr, line, 12, 11), 12, 11), expected) << "cap " << c.cap;
  }
}

// Half the width is 2, so the horizontal leg covers rows 8..11 and the vertical leg covers columns
// 6..9. Only the outer corner near (9.25, 11.375) differs by join: the miter fills it, the bevel
// cuts it diagonally, and the round join trims row 11.
TEST(WideLineCoverage, EachJoin) {
  const Art top = {"............", "............", "......####..", "......####..", "......####..",
                   "......####..", "......####..", "......####..", "..########..", "..########.."};
  struct Case {
    ULONG join;
    Art corner;  // the last three rows
  };
  const Case cases[] = {
      {JOIN_MITER, {"..########..", "..########..", "............"}},
      {JOIN_BEVEL, {"..#######...", "..######....", "............"}},
      {JOIN_ROUND, {"..########..", "..#######...", "............"}},
  };
  for (const Case& c : cases) {
    auto path = polygon({{{1.25, 9.375}, {7.25, 9.375}, {7.25, 1.375}}}, false);
    LINEATTRS line = geometric(4, ENDCAP_BUTT, c.join, 10);
    Art expected = top;
    expected.insert(expected.end(), c.corner.begin(), c.corner.end());
    EXPECT_EQ(art(stroked(*path, nullptr, line, 12, 13), 12, 13), expected) << "join " << c.join;
  }
}

// Each leg has slope 1/3, so the legs meet at 2·atan(1/3) ≈ 36.9°. The miter length over half the
// width is then 1 / sin(18.4°) ≈ 3.16. A limit of 10 keeps the point, while a limit of 3 cuts it
// to a bevel, which shortens rows 5 and 6.
TEST(WideLineCoverage, MiterCutToABevelBeyondTheLimit) {
  struct Case {
    FLOATL limit;  // the join needs 3.16 times half the width
    Art expected;
  };
  const Case cases[] = {
      {10,
       {".................", ".................", "..##.............", ".######..........", "..########.......",
        ".....########....", ".....########....", "..########.......", ".######..........", "..##.............",
        "................."}},
      {3,
       {".................", ".................", "..##.............", ".######..........", "..########.......",
        ".....######......", ".....######......", "..########.......", ".######..........", "..##.............",
        "................."}},
  };
  for (const Case& c : cases) {
    auto path = polygon({{{1, 2.5}, {10, 5.5}, {1, 8.5}}}, false);
    LINEATTRS line = geometric(2.5, ENDCAP_BUTT, JOIN_MITER, c.limit);
    EXPECT_EQ(art(stroked(*path, nullptr, line, 17, 11), 17, 11), c.expected) << "limit " << c.limit;
  }
}

TEST(WideLineCoverage, StyleInWorldUnitsWithStateCarriedAcrossFigures) {
  // World units are two device pixels: width 1 is 2 pixels, dash 2 / gap 1 are 4 / 2 pixels.
  const XFORML twice{2, 0, 0, 2, 0, 0};
  FLOAT_LONG style[] = {{2}, {1}};
  struct Case {
    FLONG flags;
    FLOATL state;
    Art expected;  // the rows of the first and the second figure
    FLOATL state_after;
  };
  const Case cases[] = {
      {0, 0, {"..####..####..", "####..####...."}, 0},
      {0, 1, {"..##..####..##", "##..####..##.."}, 1},
      {LA_STARTGAP, 0, {"......##....##", "....##....##.."}, 0},
  };
  for (const Case& c : cases) {
    // Two figures of 6 world units each: the second goes on where the first left the style.
    auto path = polygon({{{1.25, 3.25}, {13.25, 3.25}}, {{-0.75, 6.25}, {11.25, 6.25}}}, false);
    LINEATTRS line = geometric(1, ENDCAP_BUTT, JOIN_MITER, 10);
    line.fl |= LA_STYLED | c.flags;
    line.cstyle = 2;
    line.pstyle = style;
    // A state of 1 means one unit of the first dash is already used. The first dash then covers
    // only columns 2..3 before the gap at 4..5.
    line.elStyleState.e = c.state;
    const auto rows = art(stroked(*path, &twice, line, 14, 8), 14, 8);
    const Art expected = {"..............", "..............", "..............", c.expected[0],
                          c.expected[0],   "..............", c.expected[1],   c.expected[1]};
    EXPECT_EQ(rows, expected) << "flags " << c.flags << " state " << c.state;
    // The style state is written back into the LINEATTRS passed in.
    EXPECT_FLOAT_EQ(line.elStyleState.e, c.state_after);
  }
}


// Half the width is 1 world unit, which is 2 pixels in x and 1 in y. The vertical line spans x
// 1.25..5.25, columns 2..5. The horizontal line spans y 1.25..3.25, rows 2..3.
TEST(WideLineCoverage, PenIsTheWorldCircleThroughTheTransform) {
  // x doubled: a width of 2 world units covers 4 pixels across a vertical line, 2 across a horizontal one.
  const XFORML wide_x{2, 0, 0, 1, 0, 0};
  auto path = polygon({{{3.25, 1.25}, {3.25, 6.25}}, {{7.25, 2.25}, {11.25, 2.25}}}, false);
  LINEATTRS line = geometric(2, ENDCAP_BUTT, JOIN_MITER, 10);
  const Art expected = {"............", "............", "..####..####", "..####..####", "..####......",
                        "..####......", "..####......", "............"};
  EXPECT_EQ(art(stroked(*path, &wide_x, line, 12, 8), 12, 8), expected);
}

}  // namespace
