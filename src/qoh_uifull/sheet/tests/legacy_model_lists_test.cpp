/*
 * Checks that FillLegacyModelLists overwrites a scrambled LegacyModelLists record with one of five
 * fixed list sets chosen by model type. The fields are the colour values, the media-type, source,
 * quality and content lists, and a few counts and unset positions. Types 1 and 8 map to group A, 4
 * to B, 5 and 6 to C, and 25 to D; every other type tried, including negative values and the int
 * extremes, gets group E. Each list array is compared whole, so the zeros after a group's entries
 * are checked too.
 */
#include "sheet/legacy_model_lists.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace {

// Only the parts that differ between groups; the quality list, mirror count and unset positions
// are the same for every type and are checked directly in the test.
struct ExpectedLists {
  std::vector<std::int16_t> colours;
  std::int16_t contentCount;
  std::vector<std::int32_t> mediaTypes;
  std::vector<std::int32_t> sources;
  std::vector<std::int32_t> contents;
};

// Every group's lists written out in full.
const ExpectedLists kGroupA{
    {0, 1, 2, 0},
    6,
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 13, 14, 15, 29, 30, 31, 32, 33, 34, 35, -9999},
    {0, 1, 2, 10, 11, 12, 13, 15, 16, 17, 18, 20, 21, 22, 23, 25, 26, 27, 28, 29},
    {0, 1, 2, 3, 4, 5}};
const ExpectedLists kGroupB{
    {1, 2, 0, 0},
    3,
    {23, 17, 26, 24, 18, 19, 20, 21, 22, 10, 13, 14, 15, 29, 30, 31, 32, 33, 34, 35, -9999},
    {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
     16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 38},
    {2, 3, 0}};
// Group C's sources repeat 27, 28, 29 near the end, and the comparison expects that exact order.
const ExpectedLists kGroupC{
    {1, 2, 0, 0},
    3,
    {23, 17, 26, 28, 20, 27, 9999, 21, 22, 10, 13, 14, 15, 29, 30, 31, 32, 33, 34, 35, -9999},
    {0,  1,  2,  3,  4,  5,  6,  10, 11, 12, 13, 14, 15, 16, 17, 18,
     19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 27, 28, 29, 38},
    {2, 3, 0}};
// Group D's media types run 135 to 155 and, unlike every other group, do not end in -9999.
const ExpectedLists kGroupD{
    {1, 2, 0, 0},
    3,
    {135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155},
    {0,  1,  2,  3,  4,  5,  6,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
     20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 35, 36, 33, 67, 68, 69, 38},
    {2, 3, 0}};
const ExpectedLists kGroupE{
    {1, 2, 0, 0},
    3,
    {23, 17, 24, 18, 19, 20, 21, 22, 25, 9999, 13, 14, 15, 29, 30, 31, 32, 33, 34, 35, -9999},
    {0, 1, 2, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 38},
    {2, 3, 0}};

// A list of 40 entries: the given head, zeros after it.
std::vector<std::int32_t> Padded(std::vector<std::int32_t> head) {
  // resize keeps the head and appends zeros up to kLegacyListLength, so group B's 31 sources
  // become those 31 values followed by kLegacyListLength - 31 zeros.
  head.resize(kLegacyListLength, 0);
  return head;
}

// Copies the fixed array into a vector so gtest can compare it with Padded's result and print both
// on failure.
std::vector<std::int32_t> AsVector(const std::int32_t (&list)[kLegacyListLength]) {
  return {std::begin(list), std::end(list)};
}

// Several types point at the same ExpectedLists, which is how one group stands for many types.
struct TypeCase {
  std::int32_t type;
  const ExpectedLists* expected;
};

class LegacyModelListsTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(LegacyModelListsTest, FillsTheListsOfTheTypesGroup) {
  const TypeCase& c = GetParam();
  LegacyModelLists lists;
  // With every byte preset to 0x5A, a field the fill skipped would fail, even one expected to be
  // zero.
  std::memset(&lists, 0x5A, sizeof lists);  // whatever was there before is replaced
  FillLegacyModelLists(c.type, &lists);

  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(lists.colourValues[i], c.expected->colours[i]) << i;
  // These counts and positions hold for all five groups.
  EXPECT_EQ(lists.qualityCount, 3);
  EXPECT_EQ(lists.contentCount, c.expected->contentCount);
  EXPECT_EQ(lists.cutUnsetPosition, 0);
  EXPECT_EQ(lists.mirrorCount, 3);
  EXPECT_EQ(lists.alignmentUnsetPosition, 9);
  EXPECT_EQ(lists.rotationUnsetPosition, 6);
  EXPECT_EQ(AsVector(lists.mediaTypeValues), Padded(c.expected->mediaTypes));
  EXPECT_EQ(AsVector(lists.sourceNumbers), Padded(c.expected->sources));
  EXPECT_EQ(AsVector(lists.qualityValues), Padded({0, 1, 2}));
  EXPECT_EQ(AsVector(lists.contentValues), Padded(c.expected->contents));
}

// The E rows include types between and beyond the named ones (0, 2, 3, 7, 9, 24, 26), -1, INT_MIN
// and INT_MAX, so every unmatched type falls through to E.
INSTANTIATE_TEST_SUITE_P(ModelTypes, LegacyModelListsTest,
                         ::testing::Values(TypeCase{1, &kGroupA}, TypeCase{8, &kGroupA}, TypeCase{4, &kGroupB},
                                           TypeCase{5, &kGroupC}, TypeCase{6, &kGroupC}, TypeCase{25, &kGroupD},
                                           TypeCase{0, &kGroupE}, TypeCase{2, &kGroupE}, TypeCase{3, &kGroupE},
                                           TypeCase{7, &kGroupE}, TypeCase{9, &kGroupE}, TypeCase{24, &kGroupE},
                                           TypeCase{26, &kGroupE}, TypeCase{-1, &kGroupE},
                                           TypeCase{INT_MIN, &kGroupE}, TypeCase{INT_MAX, &kGroupE}));

// Passes only if the call returns without touching memory; there is no expectation to check.
TEST(LegacyModelListsNull, ANullRecordIsLeftAlone) { FillLegacyModelLists(1, nullptr); }

}  // namespace
