#pragma once
// Seams a test switches on and off, each with what a process sees of it through the Windows-named calls,
// shared by the seam tests and their peer so that both sides look the same way.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>

#include "base/locale.h"
#include "base/seams.h"
#include "base/sysinfo.h"
#include "base/time.h"
#include "base/trace.h"
#include "base/winplat.h"

namespace winplat::testing {

struct SeamProbe {
  const char* name;
  void (*set)(bool on);
  std::string (*seen)();
};

inline constexpr std::int64_t kClockLeapMs = 10LL * 24 * 3600 * 1000;

// Whether a line traced now reaches the root's sink.
inline std::string traced() {
  static int count = 0;
  const std::string marker = "probe " + std::to_string(getpid()) + " " + std::to_string(++count);
  OutputDebugStringW(from_utf8(marker).c_str());
  const auto lines = trace::read_all();
  return std::find(lines.begin(), lines.end(), from_utf8(marker)) != lines.end() ? "on" : "off";
}

inline std::string user() {
  WCHAR name[UNLEN + 1];
  DWORD size = UNLEN + 1;
  return GetUserNameW(name, &size) ? to_utf8(name) : "<failed>";
}

// Whether the system time runs days ahead of the host's clock.
inline std::string clock_ahead() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const std::int64_t system_ms =
      static_cast<std::int64_t>((ULONGLONG{now.dwHighDateTime} << 32 | now.dwLowDateTime) / 10000 - 11644473600000ULL);
  const std::int64_t host_ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  return system_ms - host_ms > kClockLeapMs / 2 ? "ahead" : "even";
}

inline constexpr SeamProbe kSeamProbes[] = {
    {"locale",
     [](bool on) {
       seams::LocaleProfile german;
       german.user_locale = 0x0407;
       seams::set_locale(on ? german : seams::LocaleProfile{});
     },
     [] { return std::to_string(GetUserDefaultLCID()); }},
    {"user", [](bool on) { seams::set_user_name(on ? u"Seam Probe" : u""); }, user},
    {"trace", [](bool on) { trace::enable(on); }, traced},
    {"clock", [](bool on) { clock::advance_ms(on ? kClockLeapMs : -kClockLeapMs); }, clock_ahead},
};

inline const SeamProbe* find_probe(std::string_view name) {
  for (const SeamProbe& probe : kSeamProbes) {
    if (name == probe.name) return &probe;
  }
  return nullptr;
}

}  // namespace winplat::testing
