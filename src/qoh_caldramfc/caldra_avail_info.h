#pragma once
// CaldraAvailInfo: the record in which the user-interface DLL asks the accounting DLL (GetCaldraAvailInfo)
// whether a printer's accounting is available and required. A byte image shared by both DLLs, so its layout
// is fixed here once: little-endian 32-bit integers, then two UTF-16 texts of 300 units with their terminator.

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kCaldraTextUnits = 300;

struct CaldraAvailInfo {
  std::int32_t request;    // set by the caller; not read by the accounting DLL
  std::int32_t available;  // 1 when the printer's accounting is available; in: the earlier answer
  std::int32_t required;   // 1 when accounting values go with the job; in: the earlier answer
  std::int32_t reserved;   // set by the caller; not read
  char16_t time[kCaldraTextUnits];  // hh:mm:ss of the last successful check
  char16_t date[kCaldraTextUnits];  // mm/dd/yy of the last successful check; empty: never checked
};

static_assert(offsetof(CaldraAvailInfo, request) == 0);
static_assert(offsetof(CaldraAvailInfo, available) == 4);
static_assert(offsetof(CaldraAvailInfo, required) == 8);
static_assert(offsetof(CaldraAvailInfo, reserved) == 12);
static_assert(offsetof(CaldraAvailInfo, time) == 16);
static_assert(offsetof(CaldraAvailInfo, date) == 616);
static_assert(sizeof(CaldraAvailInfo) == 1216);
