#include "base/time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/filetime.h"
#include "base/winplat.h"
#include "scoped_host_variable.h"
#include "testing/machine_root_fixture.h"

namespace {

class Time : public winplat::testing::MachineRootTest {};

struct KnownTime {
  SYSTEMTIME system;
  std::uint64_t file;
};

TEST_F(Time, KnownSystemTimeAndFileTimePairs) {
  const KnownTime cases[] = {
      {{1601, 1, 1, 1, 0, 0, 0, 0}, 0},
      {{1970, 1, 4, 1, 0, 0, 0, 0}, 116444736000000000},
      {{2000, 2, 2, 29, 12, 34, 56, 789}, 125963012967890000},
      {{1999, 12, 5, 31, 23, 59, 59, 999}, 125911583999990000},
      {{2038, 1, 2, 19, 3, 14, 7, 0}, 137919572470000000},
      {{9999, 12, 5, 31, 23, 59, 59, 999}, 2650467743999990000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    FILETIME file{};
    ASSERT_TRUE(SystemTimeToFileTime(&c.system, &file));
    EXPECT_EQ(winplat::filetime_value(file), c.file);
    SYSTEMTIME back{};
    const FILETIME known = winplat::make_filetime(c.file);
    ASSERT_TRUE(FileTimeToSystemTime(&known, &back));
    EXPECT_EQ(std::memcmp(&back, &c.system, sizeof back), 0)
        << back.wYear << '-' << back.wMonth << '-' << back.wDay << " dow " << back.wDayOfWeek << ' ' << back.wHour
        << ':' << back.wMinute << ':' << back.wSecond << '.' << back.wMilliseconds;
  }
}

TEST_F(Time, InvalidDatesAreRefused) {
  const SYSTEMTIME bad[] = {
      {2001, 2, 0, 29, 0, 0, 0, 0},  {2000, 13, 0, 1, 0, 0, 0, 0}, {2000, 4, 0, 31, 0, 0, 0, 0},
      {1600, 12, 0, 31, 0, 0, 0, 0}, {2000, 1, 0, 1, 24, 0, 0, 0}, {2000, 1, 0, 1, 0, 0, 0, 1000},
      {2000, 1, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& t : bad) {
    FILETIME file{};
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToFileTime(&t, &file)) << t.wYear << '-' << t.wMonth << '-' << t.wDay;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  const FILETIME too_large = winplat::make_filetime(0x8000000000000000ull);
  SYSTEMTIME out{};
  EXPECT_FALSE(FileTimeToSystemTime(&too_large, &out));
  const SYSTEMTIME leap{2000, 2, 0, 29, 0, 0, 0, 0};
  FILETIME file{};
  EXPECT_TRUE(SystemTimeToFileTime(&leap, &file)) << "the day of the week is not checked";
}

TEST_F(Time, CompareFileTime) {
  const FILETIME early = winplat::make_filetime(5);
  const FILETIME late = winplat::make_filetime(0x100000000ull);
  EXPECT_EQ(CompareFileTime(&early, &late), -1);
  EXPECT_EQ(CompareFileTime(&late, &early), 1);
  EXPECT_EQ(CompareFileTime(&late, &late), 0);
}

TEST_F(Time, LocalTimeFollowsTheHostTimeZone) {
  {
    winplat::testing::ScopedHostVariable zone("TZ", "XYZ-2");  // two hours east of UTC, no daylight saving
    tzset();
    const FILETIME utc = winplat::make_filetime(125963012967890000);
    FILETIME local{};
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    EXPECT_EQ(winplat::filetime_value(local) - winplat::filetime_value(utc), 2ull * 3600 * 10000000);
    FILETIME back{};
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
    EXPECT_EQ(winplat::filetime_value(back), winplat::filetime_value(utc));

    SYSTEMTIME now_utc{};
    SYSTEMTIME now_local{};
    GetSystemTime(&now_utc);
    GetLocalTime(&now_local);
    FILETIME a{};
    FILETIME b{};
    ASSERT_TRUE(SystemTimeToFileTime(&now_utc, &a));
    ASSERT_TRUE(SystemTimeToFileTime(&now_local, &b));
    const auto difference = static_cast<std::int64_t>(winplat::filetime_value(b) - winplat::filetime_value(a));
    EXPECT_NEAR(static_cast<double>(difference), 2.0 * 3600 * 10000000, 10000000.0);
  }
  tzset();
}

TEST_F(Time, SleepRunsOnTheVirtualClock) {
  winplat::clock::set_scale(1000);
  const ULONGLONG before = GetTickCount64();
  Sleep(5000);
  const ULONGLONG slept = GetTickCount64() - before;
  EXPECT_GE(slept, 5000u);
  // At real speed the five seconds would show as five million virtual milliseconds.
  EXPECT_LT(slept, 1000000u);
  EXPECT_EQ(SleepEx(10, FALSE), 0u);
}

TEST_F(Time, DatesFollowTheVirtualClock) {
  FILETIME before{};
  GetSystemTimeAsFileTime(&before);
  winplat::clock::advance_ms(86400000);
  FILETIME after{};
  GetSystemTimeAsFileTime(&after);
  const auto moved = winplat::filetime_value(after) - winplat::filetime_value(before);
  EXPECT_GE(moved, 86400ull * 10000000);
  EXPECT_LT(moved, 86410ull * 10000000);
}

TEST_F(Time, PerformanceCounter) {
  LARGE_INTEGER frequency{};
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(frequency.QuadPart, 10000000);
  LARGE_INTEGER first{};
  LARGE_INTEGER second{};
  ASSERT_TRUE(QueryPerformanceCounter(&first));
  Sleep(2);
  ASSERT_TRUE(QueryPerformanceCounter(&second));
  EXPECT_GT(second.QuadPart, first.QuadPart);
}

}  // namespace
