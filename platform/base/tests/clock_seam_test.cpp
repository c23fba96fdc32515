#include <gtest/gtest.h>

#include "base/winplat.h"
#include "testing/machine_root_fixture.h"

namespace clk = winplat::clock;

class ClockSeam : public winplat::testing::MachineRootTest {};

TEST_F(ClockSeam, ScaleChangesNeverMoveTheTickBackwards) {
  clk::set_scale(1000);
  clk::sleep_ms(2000);
  const auto fast = clk::tick_ms();
  clk::set_scale(1);
  EXPECT_GE(clk::tick_ms(), fast);
}

TEST_F(ClockSeam, AdvanceMovesWallTimeAndTickTogether) {
  const auto wall = clk::wall_ms();
  const auto tick = clk::tick_ms();
  clk::advance_ms(3'600'000);
  EXPECT_GE(clk::wall_ms() - wall, 3'600'000);
  EXPECT_GE(clk::tick_ms() - tick, 3'600'000);
  EXPECT_LT(clk::wall_ms() - wall, 3'700'000);
}

TEST_F(ClockSeam, ScaledWaitsTakeAFractionOfTheirSpan) {
  EXPECT_EQ(clk::real_span_ms(5000), 5000);
  clk::set_scale(1000);
  EXPECT_EQ(clk::real_span_ms(5000), 5);
}
