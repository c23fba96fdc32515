#pragma once
// FILETIME arithmetic: 100-ns intervals since 1601-01-01 UTC.

#include <cstdint>

#include "base/wintypes.h"

namespace winplat {

// 100-ns intervals from 1601-01-01 to the Unix epoch.
constexpr std::int64_t kFileTimeAtUnixEpoch = 116444736000000000;

constexpr std::uint64_t filetime_value(const FILETIME& time) {
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

constexpr FILETIME make_filetime(std::uint64_t value) {
  return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

constexpr FILETIME filetime_from_unix(std::int64_t seconds, std::int64_t nanoseconds) {
  return make_filetime(static_cast<std::uint64_t>(kFileTimeAtUnixEpoch + seconds * 10000000 + nanoseconds / 100));
}

}  // namespace winplat
