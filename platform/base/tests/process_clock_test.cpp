// The C runtime's process clock: milliseconds since the process started, following the clock seam, in 64 bits.

#include <gtest/gtest.h>

#include <cstdint>

#include "base/time.h"
#include "base/winplat.h"
#include "testing/machine_root_fixture.h"

namespace {

class ProcessClock : public winplat::testing::MachineRootTest {};

constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;

TEST_F(ProcessClock, CountsFromTheProcessStartNotFromTheMachineStart) {
  // The tick counts from the machine's start; a test program has run for far less than that at any time.
  const ULONGLONG clock = _clock64();
  EXPECT_LT(clock, static_cast<ULONGLONG>(winplat::clock::tick_ms()));
  EXPECT_LT(clock, static_cast<ULONGLONG>(kDayMs));
}

TEST_F(ProcessClock, FollowsTheSeamPastWhereThirtyTwoBitsWrap) {
  struct Case {
    std::int64_t advance_ms;
  };
  // Past 2^31 ms (where a signed 32-bit clock turns negative) and past 2^32 ms (where an unsigned one wraps).
  const Case cases[] = {{5000}, {25 * kDayMs}, {50 * kDayMs}};
  for (const Case& step : cases) {
    SCOPED_TRACE(step.advance_ms);
    const ULONGLONG before = _clock64();
    winplat::clock::advance_ms(step.advance_ms);
    const ULONGLONG after = _clock64();
    EXPECT_GE(after - before, static_cast<ULONGLONG>(step.advance_ms));
    EXPECT_LT(after - before, static_cast<ULONGLONG>(step.advance_ms + 60000));
  }
  EXPECT_GT(_clock64(), 0xFFFFFFFFull);
}

TEST_F(ProcessClock, NeverGoesBelowZeroWhenTheSeamMovesBack) {
  winplat::clock::advance_ms(-100 * kDayMs);
  EXPECT_EQ(_clock64(), 0u);
}

}  // namespace
