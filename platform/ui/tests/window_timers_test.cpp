// A window's timers as tests read them: the period while the timer runs, 0 before and after.

#include "ui/tests/ui_test_support.h"
#include "ui/window_timers.h"

namespace {

using WindowTimersTest = UiTest;

TEST_F(WindowTimersTest, ThePeriodIsKnownWhileTheTimerRuns) {
  const HWND window = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(winplat::ui::timer_period(window, 5), 0u);
  EXPECT_EQ(SetTimer(window, 5, 30, nullptr), 5u);
  EXPECT_EQ(SetTimer(window, 6, 250, nullptr), 6u);
  EXPECT_EQ(winplat::ui::timer_period(window, 5), 30u);
  EXPECT_EQ(winplat::ui::timer_period(window, 6), 250u);
  // Setting it again replaces the period.
  SetTimer(window, 5, 40, nullptr);
  EXPECT_EQ(winplat::ui::timer_period(window, 5), 40u);
  EXPECT_TRUE(KillTimer(window, 5));
  EXPECT_EQ(winplat::ui::timer_period(window, 5), 0u);
  EXPECT_TRUE(DestroyWindow(window));
  EXPECT_EQ(winplat::ui::timer_period(window, 6), 0u) << "a destroyed window has no timers";
  EXPECT_EQ(winplat::ui::timer_period(nullptr, 6), 0u);
}

}  // namespace
