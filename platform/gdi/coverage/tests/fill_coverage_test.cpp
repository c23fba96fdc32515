// Fills of paths: both fill modes, Béziers, clipping by rectangle and region, and shapes that stream out
// in batches of rows.

#include <gtest/gtest.h>

#include "gdi/coverage/tests/coverage_test_support.h"

namespace {

using namespace coverage_test;

// The Collected sink checks each batch's order. A false result from fill_coverage is recorded as a
// failure, but the spans gathered so far are still returned.
std::vector<Span> filled(const Path& path, FLONG mode, const ClipArea& area) {
  Collected out;
  EXPECT_TRUE(winplat::gdi::fill_coverage(path, mode, area, out.sink()));
  return out.spans;
}

// The five points are visited in star order, so the edges cross. The inner pentagon is then wound
// twice, while the points are wound once.
const std::vector<Pt> kStar = {{6, 0.625}, {9.3125, 10.75}, {0.6875, 4.5}, {11.3125, 4.5}, {2.6875, 10.75}};

TEST(FillCoverage, SelfIntersectingStarByEachFillMode) {
  struct Case {
    FLONG mode;
    Art expected;
  };
  const Case cases[] = {
      {FP_ALTERNATEMODE,
       {".............", "......#......", "......#......", "......#......", ".....###.....", "..###...###..",
        "...##...##...", "....#...#....", "....##.##....", "....##.##....", "...#.....#...", "............."}},
      {FP_WINDINGMODE,
       {".............", "......#......", "......#......", "......#......", ".....###.....", "..#########..",
        "...#######...", "....#####....", "....#####....", "....##.##....", "...#.....#...", "............."}},
  };
  for (const Case& c : cases) {
    auto path = polygon({kStar});
    // The clip area equals the picture window, so any span outside the clip shows up as a failure
    // from art.
    EXPECT_EQ(art(filled(*path, c.mode, whole(13, 12)), 13, 12), c.expected) << "mode " << c.mode;
  }
}

// The corners give columns 1..4 and rows 1..3, because x 5 and y 4 fall on excluded edges. No
// close_figure is issued, yet the fill still yields the full rectangle.
TEST(FillCoverage, OpenFigureIsClosedAndEdgesFollowTheTopLeftRule) {
  // A rectangle with corners on pixel centres: left and top edges in, right and bottom edges out.
  auto path = polygon({{{1, 1}, {5, 1}, {5, 4}, {1, 4}}}, false);
  const Art expected = {"......", ".####.", ".####.", ".####.", "......"};
  EXPECT_EQ(art(filled(*path, FP_ALTERNATEMODE, whole(6, 5)), 6, 5), expected);
}

// Both control points sit at y 0.625 and both ends at 10.75. At its middle the curve reaches y =
// 0.125·10.75·2 + 0.375·0.625·2 ≈ 3.16, so the first covered row has its centre at 4.
TEST(FillCoverage, BezierDome) {
  PathBuilder b;
  b.move_to(fix({1.25, 10.75}));
  b.line_to(fix({10.75, 10.75}));
  b.bezier_to(fix({10.75, 0.625}), fix({1.25, 0.625}), fix({1.25, 10.75}));
  b.close_figure();
  auto path = b.finish();
  const Art expected = {".............", ".............", ".............", ".............",
                        "....#####....", "...#######...", "...#######...", "..#########..",
                        "..#########..", "..#########..", "..#########..", "............."};
  EXPECT_EQ(art(filled(*path, FP_WINDINGMODE, whole(13, 12)), 13, 12), expected);
}

// The first case keeps columns 3..7 and rows 2..5, where the clip rectangle meets the square.
TEST(FillCoverage, ClippedByRectangleAndByRegion) {
  auto path = polygon({{{1, 1}, {11, 1}, {11, 9}, {1, 9}}});
  struct Case {
    std::vector<RECTL> clip;
    Art expected;
  };
  const Case cases[] = {
      {{{3, 2, 8, 6}},
       {"............", "............", "...#####....", "...#####....", "...#####....", "...#####....",
        "............", "............", "............", "............"}},
      // An L of two rectangles and a separate block: a region of several bands.
      {{{0, 0, 4, 5}, {0, 5, 12, 7}, {9, 8, 12, 10}},
       {"............", ".###........", ".###........", ".###........", ".###........", ".##########.",
        ".##########.", "............", ".........##.", "............"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(art(filled(*path, FP_ALTERNATEMODE, area_of(c.clip)), 12, 10), c.expected);
}

// The shape starts at x -5 and is clipped at 0. Its right edge at 12000 is excluded, so every row
// ends at 12000. More than two sink calls show that the fill emits its rows in several batches.
TEST(FillCoverage, LargeShapeStreamsOutInBatchesOfRows) {
  // 12000 x 2000 pixels, starting left of the surface.
  auto path = polygon({{{-5, 100}, {12000, 100}, {12000, 2100}, {-5, 2100}}});
  Collected out;
  winplat::gdi::Clip clip;
  winplat::gdi::set_region(clip, {RECTL{0, 0, 20000, 3000}});
  int batches = 0;
  auto sink = out.sink();
  // The lambda counts each batch and returns the Collected sink's answer, so a stop from that sink
  // would still reach fill_coverage.
  ASSERT_TRUE(winplat::gdi::fill_coverage(*path, FP_ALTERNATEMODE,
                                          winplat::gdi::clip_area(RECTL{0, 0, 20000, 3000}, &clip),
                                          [&](const std::vector<Span>& batch) {
                                            ++batches;
                                            return sink(batch);
                                          }));
  EXPECT_GT(batches, 2);
  // After normalize_spans the test expects exactly one span for each of the 2000 rows, 100..2099.
  winplat::gdi::normalize_spans(out.spans);
  ASSERT_EQ(out.spans.size(), 2000u);
  for (std::size_t i = 0; i < out.spans.size(); ++i) {
    EXPECT_EQ(out.spans[i].y, static_cast<LONG>(100 + i));
    EXPECT_EQ(out.spans[i].left, 0);
    EXPECT_EQ(out.spans[i].right, 12000);
  }
}

// A sink that returns false makes fill_coverage return false.
TEST(FillCoverage, SinkThatStopsFailsTheFill) {
  auto path = polygon({{{1, 1}, {5, 1}, {5, 4}}});
  EXPECT_FALSE(winplat::gdi::fill_coverage(*path, FP_ALTERNATEMODE, whole(8, 8),
                                           [](const std::vector<Span>&) { return false; }));
}

}  // namespace
