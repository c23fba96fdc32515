// Clip objects: regions in bands, enumeration in each direction, limits and batches.

#include <gtest/gtest.h>

#include <vector>

#include "gdi/engine_objects.h"

// Rectangles compare by value here (found by argument lookup, so at global scope).
inline bool operator==(const RECTL& a, const RECTL& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace {

using winplat::gdi::Clip;

std::vector<RECTL> enumerated_rects(Clip& clip, ULONG direction, ULONG batch, ULONG* count, int* calls) {
  *count = CLIPOBJ_cEnumStart(&clip.obj, TRUE, CT_RECTANGLES, direction, 1000);
  std::vector<std::uint64_t> buffer((sizeof(ULONG) + batch * sizeof(RECTL)) / 8 + 1);
  auto* enumeration = reinterpret_cast<ENUMRECTS*>(buffer.data());
  std::vector<RECTL> rects;
  BOOL more = TRUE;
  *calls = 0;
  while (more) {
    more = CLIPOBJ_bEnum(&clip.obj, static_cast<ULONG>(sizeof(ULONG) + batch * sizeof(RECTL)),
                         reinterpret_cast<ULONG*>(enumeration));
    ++*calls;
    const auto* arcl =
        reinterpret_cast<const RECTL*>(reinterpret_cast<const BYTE*>(enumeration) + offsetof(ENUMRECTS, arcl));
    rects.insert(rects.end(), arcl, arcl + enumeration->c);
  }
  return rects;
}

TEST(Region, OverlappingRectanglesBecomeBands) {
  // Two overlapping squares: three bands, the middle one a single merged span.
  const auto region = winplat::gdi::region_from({{0, 0, 10, 10}, {5, 5, 15, 15}});
  const std::vector<RECTL> expected = {{0, 0, 10, 5}, {0, 5, 15, 10}, {5, 10, 15, 15}};
  EXPECT_EQ(region, expected);
}

TEST(Region, AlignedNeighboursMergeAndEmptyRectanglesVanish) {
  const auto region = winplat::gdi::region_from({{0, 0, 10, 5}, {0, 5, 10, 9}, {3, 3, 3, 8}, {20, 0, 30, 9}});
  const std::vector<RECTL> expected = {{0, 0, 10, 9}, {20, 0, 30, 9}};
  EXPECT_EQ(region, expected);
}

TEST(ClipComplexity, FollowsTheRegion) {
  Clip clip;
  winplat::gdi::set_trivial(clip, {0, 0, 100, 80});
  EXPECT_EQ(clip.obj.iDComplexity, DC_TRIVIAL);
  winplat::gdi::set_region(clip, {{10, 10, 20, 20}});
  EXPECT_EQ(clip.obj.iDComplexity, DC_RECT);
  EXPECT_EQ(clip.obj.rclBounds, (RECTL{10, 10, 20, 20}));
  winplat::gdi::set_region(clip, {{0, 0, 10, 10}, {20, 20, 30, 30}});
  EXPECT_EQ(clip.obj.iDComplexity, DC_COMPLEX);
  EXPECT_EQ(clip.obj.iFComplexity, FC_RECT4);
  EXPECT_EQ(clip.obj.rclBounds, (RECTL{0, 0, 30, 30}));
}

TEST(ClipEnumeration, TrivialAndRectangleClipsGiveOneRectangle) {
  Clip clip;
  winplat::gdi::set_trivial(clip, {0, 0, 100, 80});
  ULONG count = 0;
  int calls = 0;
  EXPECT_EQ(enumerated_rects(clip, CD_ANY, 8, &count, &calls), (std::vector<RECTL>{{0, 0, 100, 80}}));
  EXPECT_EQ(count, 1u);
}

TEST(ClipEnumeration, EachDirectionOrdersTheRectangles) {
  Clip clip;
  winplat::gdi::set_region(clip, {{0, 0, 1, 1}, {2, 0, 3, 1}, {0, 2, 1, 3}, {2, 2, 3, 3}});
  const RECTL a{0, 0, 1, 1}, b{2, 0, 3, 1}, c{0, 2, 1, 3}, d{2, 2, 3, 3};
  struct Case {
    ULONG direction;
    std::vector<RECTL> order;
  } cases[] = {{CD_RIGHTDOWN, {a, b, c, d}}, {CD_LEFTDOWN, {b, a, d, c}},
               {CD_RIGHTUP, {c, d, a, b}},   {CD_LEFTUP, {d, c, b, a}}};
  for (const Case& k : cases) {
    ULONG count = 0;
    int calls = 0;
    EXPECT_EQ(enumerated_rects(clip, k.direction, 8, &count, &calls), k.order) << k.direction;
    EXPECT_EQ(count, 4u);
  }
}

TEST(ClipEnumeration, ComesInBatchesOfTheCallersSizeAndReportsAnExceededLimit) {
  std::vector<RECTL> cells;
  for (LONG i = 0; i < 20; ++i) cells.push_back({i * 2, 0, i * 2 + 1, 1});
  Clip clip;
  winplat::gdi::set_region(clip, cells);
  EXPECT_EQ(clip.obj.iFComplexity, FC_COMPLEX);
  ULONG count = 0;
  int calls = 0;
  const auto rects = enumerated_rects(clip, CD_RIGHTDOWN, 8, &count, &calls);
  EXPECT_EQ(rects, cells);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(count, 20u);
  EXPECT_EQ(CLIPOBJ_cEnumStart(&clip.obj, TRUE, CT_RECTANGLES, CD_ANY, 19), 0xFFFFFFFFu);
  EXPECT_EQ(CLIPOBJ_cEnumStart(&clip.obj, TRUE, TC_PATHOBJ, CD_ANY, 100), 0u);
}

}  // namespace
