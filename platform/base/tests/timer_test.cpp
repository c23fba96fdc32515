// Waitable timers: relative and absolute due times on the clock seam, periods, reset kinds, cancelling.
// The clock runs a thousand times faster; "not yet due" is checked with due times an hour away.

#include <gtest/gtest.h>

#include <thread>

#include "base/sync.h"
#include "base/threads.h"
#include "base/wait_alertable.h"
#include "base/winplat.h"
#include "testing/machine_root_fixture.h"

namespace {

constexpr DWORD kHour = 3600 * 1000;
constexpr DWORD kHourBound = kHour;  // a few real seconds at the test's pace

class Timer : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override { winplat::clock::set_scale(1000); }
};

LARGE_INTEGER relative_ms(std::int64_t ms) {
  LARGE_INTEGER due;
  due.QuadPart = -ms * 10000;
  return due;
}

LARGE_INTEGER absolute_ms(std::int64_t unix_ms) {
  LARGE_INTEGER due;
  due.QuadPart = unix_ms * 10000 + 116444736000000000LL;
  return due;
}

TEST_F(Timer, RelativeDueTimeFollowsTheScaledClock) {
  HANDLE timer = CreateWaitableTimerW(nullptr, FALSE, u"Local\\Sarvel_splashscreen");
  EXPECT_EQ(WaitForSingleObject(timer, 0), WAIT_TIMEOUT) << "a new timer is not signalled";
  const LARGE_INTEGER hour = relative_ms(kHour);
  ASSERT_TRUE(SetWaitableTimer(timer, &hour, 0, nullptr, nullptr, FALSE));
  EXPECT_EQ(WaitForSingleObject(timer, 1000), WAIT_TIMEOUT);

  const LARGE_INTEGER half_second = relative_ms(500);
  const std::int64_t before = winplat::clock::wall_ms();
  ASSERT_TRUE(SetWaitableTimer(timer, &half_second, 0, nullptr, nullptr, FALSE));
  EXPECT_EQ(WaitForSingleObject(timer, kHourBound), WAIT_OBJECT_0);
  EXPECT_GE(winplat::clock::wall_ms() - before, 500) << "not before its due time";
  EXPECT_EQ(WaitForSingleObject(timer, 0), WAIT_TIMEOUT) << "auto reset, and not periodic";
  CloseHandle(timer);
}

TEST_F(Timer, AbsoluteDueTimeIsAFiletime) {
  HANDLE timer = CreateWaitableTimerW(nullptr, TRUE, nullptr);
  LARGE_INTEGER due = absolute_ms(winplat::clock::wall_ms() + kHour);
  ASSERT_TRUE(SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE));
  EXPECT_EQ(WaitForSingleObject(timer, 0), WAIT_TIMEOUT);

  due = absolute_ms(winplat::clock::wall_ms() + 2000);
  ASSERT_TRUE(SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE));
  EXPECT_EQ(WaitForSingleObject(timer, kHourBound), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(timer, 0), WAIT_OBJECT_0) << "manual reset stays signalled";

  due = absolute_ms(0);  // long past: due at once
  ASSERT_TRUE(SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE));
  EXPECT_EQ(WaitForSingleObject(timer, 0), WAIT_OBJECT_0);
  CloseHandle(timer);
}

TEST_F(Timer, PeriodicTimerSignalsAgainAndCancelStopsIt) {
  HANDLE timer = CreateWaitableTimerW(nullptr, FALSE, u"Local\\PauseTimer");
  const LARGE_INTEGER second = relative_ms(1000);
  ASSERT_TRUE(SetWaitableTimer(timer, &second, 1000, nullptr, nullptr, FALSE));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(WaitForSingleObject(timer, kHourBound), WAIT_OBJECT_0) << i;
  EXPECT_TRUE(CancelWaitableTimer(timer));
  WaitForSingleObject(timer, 0);  // a period may have ended just before the cancel
  EXPECT_EQ(WaitForSingleObject(timer, 5000), WAIT_TIMEOUT);
  CloseHandle(timer);
}

TEST_F(Timer, CancelKeepsTheStateAndSettingResetsIt) {
  HANDLE manual = CreateWaitableTimerW(nullptr, TRUE, nullptr);
  const LARGE_INTEGER now = relative_ms(0);
  ASSERT_TRUE(SetWaitableTimer(manual, &now, 0, nullptr, nullptr, FALSE));
  EXPECT_EQ(WaitForSingleObject(manual, kHourBound), WAIT_OBJECT_0);
  EXPECT_TRUE(CancelWaitableTimer(manual));
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0) << "cancelling leaves the signalled state";
  const LARGE_INTEGER hour = relative_ms(kHour);
  ASSERT_TRUE(SetWaitableTimer(manual, &hour, 0, nullptr, nullptr, FALSE));
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT) << "setting resets it";

  EXPECT_FALSE(SetWaitableTimer(manual, &hour, -1, nullptr, nullptr, FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(SetWaitableTimer(manual, nullptr, 0, nullptr, nullptr, FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  CloseHandle(manual);
}

struct Completions {
  int count = 0;
  DWORD thread = 0;
  std::int64_t filetime = 0;
};

void WINAPI count_completion(LPVOID argument, DWORD low, DWORD high) {
  auto* seen = static_cast<Completions*>(argument);
  ++seen->count;
  seen->thread = GetCurrentThreadId();
  seen->filetime = static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

TEST_F(Timer, CompletionRoutineRunsInTheSettingThreadsAlertableWait) {
  HANDLE timer = CreateWaitableTimerW(nullptr, TRUE, nullptr);
  HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  Completions seen;
  const LARGE_INTEGER due = absolute_ms(winplat::clock::wall_ms() + 1000);
  ASSERT_TRUE(SetWaitableTimer(timer, &due, 0, count_completion, &seen, FALSE));
  EXPECT_EQ(WaitForSingleObject(never, 2000), WAIT_TIMEOUT);
  EXPECT_EQ(seen.count, 0) << "only an alertable wait runs it";
  std::thread([&] { EXPECT_EQ(WaitForSingleObjectEx(never, 0, TRUE), WAIT_TIMEOUT); }).join();
  EXPECT_EQ(seen.count, 0) << "only the setting thread runs it";

  EXPECT_EQ(WaitForSingleObjectEx(never, kHourBound, TRUE), WAIT_IO_COMPLETION);
  EXPECT_EQ(seen.count, 1);
  EXPECT_EQ(seen.thread, GetCurrentThreadId());
  EXPECT_GE(seen.filetime, due.QuadPart);
  EXPECT_EQ(WaitForSingleObjectEx(never, 0, TRUE), WAIT_TIMEOUT) << "once per time it fell due";
  EXPECT_EQ(WaitForSingleObjectEx(timer, 0, TRUE), WAIT_OBJECT_0);

  const LARGE_INTEGER second = relative_ms(1000);
  ASSERT_TRUE(SetWaitableTimer(timer, &second, 1000, count_completion, &seen, FALSE));
  EXPECT_EQ(winplat::alertable_sleep(kHourBound), static_cast<DWORD>(WAIT_IO_COMPLETION));
  EXPECT_EQ(winplat::alertable_sleep(kHourBound), static_cast<DWORD>(WAIT_IO_COMPLETION)) << "periodic";
  EXPECT_EQ(seen.count, 3);
  ASSERT_TRUE(SetWaitableTimer(timer, &second, 0, nullptr, nullptr, FALSE));
  EXPECT_EQ(winplat::alertable_sleep(5000), 0u) << "set again without a routine";
  EXPECT_EQ(seen.count, 3);
  CloseHandle(timer);
  CloseHandle(never);
}

TEST_F(Timer, OpenedByNameSharesTheDueTime) {
  HANDLE created = CreateWaitableTimerW(nullptr, TRUE, u"Local\\shared-timer");
  HANDLE opened = OpenWaitableTimerW(TIMER_ALL_ACCESS, FALSE, u"Local\\shared-timer");
  ASSERT_NE(opened, nullptr);
  const LARGE_INTEGER due = relative_ms(200);
  SetWaitableTimer(created, &due, 0, nullptr, nullptr, FALSE);
  EXPECT_EQ(WaitForSingleObject(opened, kHourBound), WAIT_OBJECT_0);
  CloseHandle(created);
  CloseHandle(opened);
}

}  // namespace
