// Point and number lists: absolute and relative points, the moving reference of Bezier groups, 28.4
// rounding, offsets, and the pen position they leave behind.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "output/output_stream.h"
#include "output_device.h"

namespace {

using output_testing::Bytes;

class NumberLists : public output_testing::OutputDeviceTest {};

// 28.4 fixed point of a device value.
constexpr std::int32_t Fix(std::int32_t v) { return v * 16; }

TEST_F(NumberLists, EncodedPointsWithoutReferenceAreAbsolute) {
  const POINTL points[] = {{1, 2}, {3, -4}};
  EXPECT_EQ(WritePointList(pdev(), points, nullptr, nullptr, 2, 1, 'D'), 6);
  EXPECT_EQ(Output(), "=" + Bytes({193, 195}) + "=" + Bytes({197, 200}));
  EXPECT_EQ(pdev()->CurrentX, 3);
  EXPECT_EQ(pdev()->CurrentY, -4);
}

TEST_F(NumberLists, EncodedPolylineRelativeToThePreviousPoint) {
  POINTL reference{Fix(1), Fix(1)};
  const POINTL points[] = {{Fix(3), Fix(2)}, {Fix(5), Fix(5)}, {Fix(4), Fix(5)}};
  EXPECT_EQ(WritePointList(pdev(), points, nullptr, &reference, 3, 1, 'F'), 6);
  // Steps (2, 1), (2, 3), (-1, 0).
  EXPECT_EQ(Output(), Bytes({195, 193, 195, 197, 194, 191}));
  EXPECT_EQ(reference.x, Fix(4));
  EXPECT_EQ(reference.y, Fix(5));
  EXPECT_EQ(pdev()->CurrentX, 4);
  EXPECT_EQ(pdev()->CurrentY, 5);
}

TEST_F(NumberLists, RelativeStepsOfHalfPixelsAddUpToTheRoundedEnd) {
  POINTL reference{0, 0};
  POINTL points[64];
  for (int i = 0; i < 64; ++i) points[i] = POINTL{(i + 1) * 8, (i + 1) * -8};  // half-pixel steps
  ASSERT_GT(WritePointList(pdev(), points, nullptr, &reference, 64, 1, 'f'), 0);
  const std::string text = Output();
  std::int64_t sum_x = 0, sum_y = 0;
  std::size_t position = 0;
  for (int i = 0; i < 64; ++i) {
    std::size_t next = 0;
    sum_x += std::stoll(text.substr(position), &next);
    position += next + 1;
    sum_y += std::stoll(text.substr(position), &next);
    position += next + 1;
  }
  EXPECT_EQ(sum_x, RoundFix4(64 * 8));
  EXPECT_EQ(sum_y, RoundFix4(64 * -8));
  EXPECT_EQ(pdev()->CurrentX, RoundFix4(64 * 8));
}

TEST_F(NumberLists, BezierGroupsMoveTheReferenceEveryThreePoints) {
  POINTL reference{Fix(10), Fix(10)};
  const POINTL points[] = {{Fix(11), Fix(10)}, {Fix(12), Fix(11)}, {Fix(13), Fix(13)},
                           {Fix(14), Fix(13)}, {Fix(15), Fix(12)}, {Fix(20), Fix(10)}};
  const std::string text = "1,0,2,1,3,3,1,0,2,-1,7,-3";
  EXPECT_EQ(WritePointList(pdev(), points, nullptr, &reference, 6, 3, 'f'), static_cast<int>(text.size()));
  EXPECT_EQ(Output(), text);
  EXPECT_EQ(reference.x, Fix(20));
  EXPECT_EQ(reference.y, Fix(10));
  EXPECT_EQ(pdev()->CurrentX, 20);
  EXPECT_EQ(pdev()->CurrentY, 10);
}

TEST_F(NumberLists, AnIncompleteGroupLeavesTheReferenceAtItsStart) {
  POINTL reference{0, 0};
  const POINTL points[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
  WritePointList(pdev(), points, nullptr, &reference, 4, 3, 'd');
  EXPECT_EQ(Output(), "1,1,2,2,3,3,1,1");
  EXPECT_EQ(reference.x, 3);
  EXPECT_EQ(pdev()->CurrentX, 3);
  EXPECT_EQ(pdev()->CurrentY, 3);
}

TEST_F(NumberLists, OffsetsAndSignedDecimals) {
  const POINTL offset{10, 20};
  const POINTL points[] = {{1, 2}, {3, 4}};
  EXPECT_EQ(WritePointList(pdev(), points, &offset, nullptr, 2, 1, 'd'), 11);
  EXPECT_EQ(TakeOutput(), "11,22,13,24");
  EXPECT_EQ(pdev()->CurrentX, 13);
  EXPECT_EQ(pdev()->CurrentY, 24);

  const POINTL signs[] = {{1, -2}, {0, 5}};
  WritePointList(pdev(), signs, nullptr, nullptr, 2, 1, 'p');
  EXPECT_EQ(TakeOutput(), "+1,-2,+0,+5");
  WritePointList(pdev(), signs, nullptr, nullptr, 1, 1, 'P');
  EXPECT_EQ(TakeOutput(), "=+" + Bytes({193}) + Bytes({196}));
  WritePointList(pdev(), signs, nullptr, nullptr, 1, 1, 'l');
  EXPECT_EQ(TakeOutput(), "1,-2");
}

TEST_F(NumberLists, BadLettersWriteNothing) {
  POINTL reference{5, 5};
  const POINTL points[] = {{1, 2}};
  for (char letter : {'x', 'A', 'q', '#', '\0'}) {
    EXPECT_EQ(WritePointList(pdev(), points, nullptr, &reference, 1, 1, letter), -2) << letter;
    const std::int32_t numbers[] = {1};
    EXPECT_EQ(WriteNumberList(pdev(), numbers, 1, letter), -2) << letter;
  }
  EXPECT_EQ(reference.x, 5);
  EXPECT_EQ(Output(), "");
}

TEST_F(NumberLists, AnEmptyListChangesNothing) {
  pdev()->CurrentX = 7;
  POINTL reference{3, 3};
  EXPECT_EQ(WritePointList(pdev(), nullptr, nullptr, &reference, 0, 1, 'D'), 0);
  EXPECT_EQ(pdev()->CurrentX, 7);
  EXPECT_EQ(reference.x, 3);
  EXPECT_EQ(Output(), "");
}

TEST_F(NumberLists, NumberListsByLetter) {
  const std::int32_t numbers[] = {1, -2, 24};
  EXPECT_EQ(WriteNumberList(pdev(), numbers, 3, 'd'), 7);
  EXPECT_EQ(TakeOutput(), "1,-2,24");
  WriteNumberList(pdev(), numbers, 3, 'D');
  EXPECT_EQ(TakeOutput(), Bytes({193, 196, 239}));
  WriteNumberList(pdev(), numbers + 2, 1, 'f');
  EXPECT_EQ(TakeOutput(), "2");
  WriteNumberList(pdev(), numbers, 2, 'p');
  EXPECT_EQ(TakeOutput(), "+1,-2");
}

TEST_F(NumberLists, LongListsCrossTheSpoolBufferWhole) {
  std::vector<POINTL> points(20000);
  for (std::size_t i = 0; i < points.size(); ++i) points[i] = POINTL{static_cast<LONG>(i), -static_cast<LONG>(i)};
  const int written = WritePointList(pdev(), points.data(), nullptr, nullptr, static_cast<int>(points.size()), 1, 'd');
  const std::string text = Output();
  EXPECT_EQ(written, static_cast<int>(text.size()));
  EXPECT_GT(text.size(), kSpoolBufferUsed);
  EXPECT_EQ(text.substr(0, 12), "0,0,1,-1,2,-");
  EXPECT_EQ(text.substr(text.size() - 12), "19999,-19999");
}

}  // namespace
