// Which raster operations the plotter can stroke and fill, and the engine MIX as an operation pair.

#include <gtest/gtest.h>

#include "fills/fills.h"
#include "vector/path_output.h"
#include "vector/raster_operations.h"
#include "vector_device.h"

namespace {

using vector_testing::VectorDeviceTest;

struct RopCase {
  std::uint32_t foreground;
  std::uint32_t path_mode;
  bool all_rops;  // the plotter's PFlags 0x10
  int supported;
};

class RopSupport : public VectorDeviceTest, public ::testing::WithParamInterface<RopCase> {};

TEST_P(RopSupport, FollowsTheStrokeAndFillAbilities) {
  const RopCase& c = GetParam();
  if (c.all_rops) {
    pdev()->Definition->PFlags |= kPlotAllRops;
  } else {
    pdev()->Definition->PFlags &= ~kPlotAllRops;
  }
  // The background operation plays no part.
  EXPECT_EQ(IsRopSupported(pdev(), 0x5500 | c.foreground, c.path_mode), c.supported)
      << std::hex << c.foreground << " mode " << c.path_mode;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RopSupport,
    ::testing::Values(
        // Fills alone are always taken.
        RopCase{0x5A, kPathFill, false, 1}, RopCase{0x66, kPathFill | kPathWinding, false, 1},
        // Both abilities.
        RopCase{0x00, kPathStroke, false, 1}, RopCase{0x0F, kPathStroke | kPathFill, false, 1},
        RopCase{0xAA, kPathStroke | kPathFill, false, 1}, RopCase{0xF0, kPathStroke | kPathFill, false, 1},
        RopCase{0xFF, kPathStroke | kPathFill | kPathWinding, false, 1},
        // Stroke only.
        RopCase{0x0A, kPathStroke, false, 1}, RopCase{0x0A, kPathStroke | kPathFill, false, 0},
        RopCase{0xA0, kPathStroke, false, 1}, RopCase{0xAF, kPathStroke | kPathFill, false, 0},
        RopCase{0xFA, kPathStroke, false, 1},
        // Neither, unless the plotter takes all operations (and then never with a fill).
        RopCase{0x5A, kPathStroke, false, 0}, RopCase{0x5A, kPathStroke, true, 1},
        RopCase{0x5A, kPathStroke | kPathFill, true, 0}, RopCase{0xF0, kPathStroke | kPathFill, true, 1}));

TEST(MixToRop4, MapsBothTwoOperandCodes) {
  EXPECT_EQ(MixToRop4(0x0D0D), 0xF0F0u);  // copy pen
  EXPECT_EQ(MixToRop4(0x0B0D), 0xAAF0u);  // background left alone
  EXPECT_EQ(MixToRop4(0x0101), 0x0000u);  // black
  EXPECT_EQ(MixToRop4(0x1010), 0xFFFFu);  // white
  EXPECT_EQ(MixToRop4(0x0607), 0x555Au);  // not, xor pen
  EXPECT_EQ(MixToRop4(0x0D0A), 0xF0A5u);
}

TEST(RopReadsDestination, IsTrueWhenAnyOperationDependsOnTheDestination) {
  EXPECT_FALSE(RopReadsDestination(0xF0F0));
  EXPECT_FALSE(RopReadsDestination(0x0000));
  EXPECT_FALSE(RopReadsDestination(0xFF0F));
  EXPECT_TRUE(RopReadsDestination(0xAAF0));
  EXPECT_TRUE(RopReadsDestination(0xF05A));
}

}  // namespace
