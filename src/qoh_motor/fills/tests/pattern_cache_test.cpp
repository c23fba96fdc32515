// The cache of raster fill patterns on the plotter: eight slots, most recently used first.

#include <gtest/gtest.h>

#include <vector>

#include "fill_device.h"
#include "fills/fills.h"

namespace {

using namespace fills_testing;

class PatternCacheTest : public FillDeviceTest {};

std::vector<int> Slots(const PDEV& pdev) {
  std::vector<int> slots;
  for (const PatternCacheEntry& entry : pdev.PatternCache) slots.push_back(entry.Slot);
  return slots;
}

TEST_F(PatternCacheTest, AResetCacheHandsOutSlotOneFirst) {
  StartDevice();
  ResetPatternCache(pdev());
  EXPECT_EQ(Slots(*pdev()), (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1}));
  for (const PatternCacheEntry& entry : pdev()->PatternCache) EXPECT_EQ(entry.PatternId, 0);
}

TEST_F(PatternCacheTest, MissesTakeTheLeastRecentlyUsedSlotAndHitsMoveToTheFront) {
  StartDevice();
  ResetPatternCache(pdev());
  struct Step {
    std::uint16_t id;
    int answer;
  };
  const Step steps[] = {
      {1, -1}, {2, -2}, {3, -3}, {4, -4}, {5, -5}, {6, -6}, {7, -7}, {8, -8},
      {9, -1},                   // the ninth pattern reuses slot 1
      {2, 2},  {2, 2},           // hits are not defined again
      {10, -3},                  // slot 2 was used lately, so slot 3 is the oldest now
      {1, -4},                   // pattern 1 lost its slot to pattern 9
      {9, 1},  {0xFFFF, -5},
  };
  for (const Step& step : steps) EXPECT_EQ(LookupPatternCache(pdev(), step.id), step.answer) << step.id;
  EXPECT_EQ(Slots(*pdev()), (std::vector<int>{5, 1, 4, 3, 2, 8, 7, 6}));
  EXPECT_EQ(pdev()->PatternCache[0].PatternId, 0xFFFF);
}

}  // namespace
