// SYSTEMTIME and FILETIME: the current date and the conversions between the two forms.

#include <ctime>
#include <optional>

#include "base/filetime.h"
#include "base/time.h"
#include "base/winplat.h"

namespace {

constexpr std::int64_t kTicksPerMs = 10000;
constexpr std::int64_t kTicksPerDay = 86400LL * 1000 * kTicksPerMs;
constexpr std::int64_t kDaysFrom1601To1970 = 134774;
constexpr std::uint64_t kLargestFileTime = 0x7FFFFFFFFFFFFFFFull;

struct Date {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's civil calendar algorithms).
std::int64_t days_from_civil(Date date) {
  const std::int64_t y = date.year - (date.month <= 2);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto year_of_era = static_cast<unsigned>(y - era * 400);
  const unsigned day_of_year = (153 * (date.month > 2 ? date.month - 3 : date.month + 9) + 2) / 5 + date.day - 1;
  const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + static_cast<std::int64_t>(day_of_era) - 719468;
}

Date civil_from_days(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto day_of_era = static_cast<unsigned>(days - era * 146097);
  const unsigned year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const unsigned day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const unsigned shifted_month = (5 * day_of_year + 2) / 153;
  const unsigned day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
  const unsigned month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
  return {static_cast<std::int64_t>(year_of_era) + era * 400 + (month <= 2), month, day};
}

unsigned days_in_month(std::int64_t year, unsigned month) {
  constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

SYSTEMTIME system_time_of(std::uint64_t file_time) {
  const auto days = static_cast<std::int64_t>(file_time / kTicksPerDay);
  const auto in_day = static_cast<std::int64_t>(file_time % kTicksPerDay) / kTicksPerMs;
  const Date date = civil_from_days(days - kDaysFrom1601To1970);
  SYSTEMTIME out{};
  out.wYear = static_cast<WORD>(date.year);
  out.wMonth = static_cast<WORD>(date.month);
  out.wDay = static_cast<WORD>(date.day);
  out.wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
  out.wHour = static_cast<WORD>(in_day / 3600000);
  out.wMinute = static_cast<WORD>(in_day / 60000 % 60);
  out.wSecond = static_cast<WORD>(in_day / 1000 % 60);
  out.wMilliseconds = static_cast<WORD>(in_day % 1000);
  return out;
}

std::optional<std::uint64_t> file_time_of(const SYSTEMTIME& t) {
  if (t.wYear < 1601 || t.wYear > 30827 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 ||
      t.wDay > days_in_month(t.wYear, t.wMonth) || t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59 ||
      t.wMilliseconds > 999) {
    return std::nullopt;
  }
  const std::int64_t days = days_from_civil({t.wYear, t.wMonth, t.wDay}) + kDaysFrom1601To1970;
  const std::int64_t ms = ((t.wHour * 60LL + t.wMinute) * 60 + t.wSecond) * 1000 + t.wMilliseconds;
  return static_cast<std::uint64_t>(days * kTicksPerDay + ms * kTicksPerMs);
}

std::uint64_t now_file_time() {
  return static_cast<std::uint64_t>(winplat::kFileTimeAtUnixEpoch + winplat::clock::wall_ms() * kTicksPerMs);
}

// The host time zone's offset from UTC now, in FILETIME units.
std::int64_t local_offset() {
  const std::time_t now = static_cast<std::time_t>(winplat::clock::wall_ms() / 1000);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<std::int64_t>(local.tm_gmtoff) * 1000 * kTicksPerMs;
}

BOOL shift(const FILETIME* in, LPFILETIME out, std::int64_t offset) {
  if (!in || !out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto shifted = static_cast<std::int64_t>(winplat::filetime_value(*in)) + offset;
  if (shifted < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *out = winplat::make_filetime(static_cast<std::uint64_t>(shifted));
  return TRUE;
}

}  // namespace

WINBASEAPI void WINAPI GetSystemTime(LPSYSTEMTIME time) {
  if (time) *time = system_time_of(now_file_time());
}

WINBASEAPI void WINAPI GetLocalTime(LPSYSTEMTIME time) {
  if (time) *time = system_time_of(now_file_time() + local_offset());
}

WINBASEAPI void WINAPI GetSystemTimeAsFileTime(LPFILETIME time) {
  if (time) *time = winplat::make_filetime(now_file_time());
}

WINBASEAPI BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* system_time, LPFILETIME file_time) {
  const auto value = system_time && file_time ? file_time_of(*system_time) : std::nullopt;
  if (!value) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *file_time = winplat::make_filetime(*value);
  return TRUE;
}

WINBASEAPI BOOL WINAPI FileTimeToSystemTime(const FILETIME* file_time, LPSYSTEMTIME system_time) {
  if (!file_time || !system_time || winplat::filetime_value(*file_time) > kLargestFileTime) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *system_time = system_time_of(winplat::filetime_value(*file_time));
  return TRUE;
}

WINBASEAPI BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* file_time, LPFILETIME local_time) {
  return shift(file_time, local_time, local_offset());
}

WINBASEAPI BOOL WINAPI LocalFileTimeToFileTime(const FILETIME* local_time, LPFILETIME file_time) {
  return shift(local_time, file_time, -local_offset());
}

WINBASEAPI LONG WINAPI CompareFileTime(const FILETIME* a, const FILETIME* b) {
  const std::uint64_t va = a ? winplat::filetime_value(*a) : 0;
  const std::uint64_t vb = b ? winplat::filetime_value(*b) : 0;
  return (va > vb) - (va < vb);
}
