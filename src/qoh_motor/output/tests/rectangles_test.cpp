// Intersection of rectangles and the page turned or mirrored.

#include <gtest/gtest.h>

#include "output/output_stream.h"

namespace {

bool Same(const RECTL& a, const RECTL& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(IntersectRectangles, KeepsTheCommonPart) {
  struct Case {
    RECTL a, b, result;
    int answer;
  };
  const Case cases[] = {
      {{0, 0, 100, 100}, {50, 20, 150, 80}, {50, 20, 100, 80}, 1},
      {{50, 20, 150, 80}, {0, 0, 100, 100}, {50, 20, 100, 80}, 1},
      {{0, 0, 100, 100}, {10, 10, 20, 20}, {10, 10, 20, 20}, 1},
      {{0, 0, 100, 100}, {100, 0, 200, 100}, {100, 0, 100, 100}, 0},  // touching edges
      {{0, 0, 10, 10}, {20, 20, 30, 30}, {20, 20, 10, 10}, 0},
      {{-50, -50, 0, 0}, {-10, -80, 40, -20}, {-10, -50, 0, -20}, 1},
  };
  for (const Case& c : cases) {
    RECTL a = c.a;
    EXPECT_EQ(IntersectRectangles(&a, &c.b), c.answer);
    EXPECT_TRUE(Same(a, c.result)) << a.left << "," << a.top << "," << a.right << "," << a.bottom;
  }
}

TEST(IntersectRectangles, ARectangleGivenTwiceIsLeftAlone) {
  RECTL a{5, 6, 7, 8};
  EXPECT_EQ(IntersectRectangles(&a, &a), 1);
  EXPECT_TRUE(Same(a, RECTL{5, 6, 7, 8}));
  RECTL empty{5, 6, 5, 8};
  EXPECT_EQ(IntersectRectangles(&empty, &empty), 0);
}

TEST(RotateRectangle, TurnsAndMirrors) {
  struct Case {
    int kind;
    SIZEL size;
    RECTL rectangle;
    int answer;
  };
  const Case cases[] = {
      {0, {200, 100}, {20, 70, 60, 90}, 1},
      {2, {200, 100}, {140, 10, 180, 30}, 1},
      {1, {100, 200}, {10, 140, 30, 180}, 1},
      {3, {100, 200}, {10, 20, 30, 60}, 0},
      {-1, {100, 200}, {10, 20, 30, 60}, 0},
  };
  for (const Case& c : cases) {
    SIZEL size{100, 200};
    RECTL rectangle{10, 20, 30, 60};
    EXPECT_EQ(RotateRectangle(&size, &rectangle, c.kind), c.answer) << c.kind;
    EXPECT_EQ(size.cx, c.size.cx) << c.kind;
    EXPECT_EQ(size.cy, c.size.cy) << c.kind;
    EXPECT_TRUE(Same(rectangle, c.rectangle)) << c.kind;
  }
}

TEST(RotateRectangle, OneTurnUndoesTheOtherAndMirroringTwiceIsNothing) {
  const RECTL original{3, 7, 41, 95};
  for (const auto& [first, second] : {std::pair{0, 2}, std::pair{2, 0}, std::pair{1, 1}}) {
    SIZEL size{64, 128};
    RECTL rectangle = original;
    RotateRectangle(&size, &rectangle, first);
    RotateRectangle(&size, &rectangle, second);
    EXPECT_EQ(size.cx, 64);
    EXPECT_EQ(size.cy, 128);
    EXPECT_TRUE(Same(rectangle, original)) << first << "," << second;
  }
}

}  // namespace
