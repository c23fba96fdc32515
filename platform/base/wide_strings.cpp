// The lstr* family and CharUpperW/CharLowerW.

#include <cstdint>
#include <cstring>

#include "base/strings.h"
#include "base/winplat.h"

namespace {

// Ranges whose lower-case letters sit at a fixed distance above the upper-case ones.
struct OffsetRange {
  char16_t upper_first;
  char16_t upper_last;
  char16_t distance;
};
constexpr OffsetRange kOffsetRanges[] = {
    {0x0041, 0x005A, 32},  // Basic Latin
    {0x00C0, 0x00DE, 32},  // Latin-1 (without the multiplication sign)
    {0x0391, 0x03AB, 32},  // Greek
    {0x0410, 0x042F, 32},  // Cyrillic
    {0x0400, 0x040F, 80},  // Cyrillic with diacritics
};
// Latin Extended-A ranges where upper and lower case alternate, upper first.
struct AlternatingRange {
  char16_t first;
  char16_t last;
};
constexpr AlternatingRange kAlternatingRanges[] = {
    {0x0100, 0x012F}, {0x0132, 0x0137}, {0x0139, 0x0148}, {0x014A, 0x0177}, {0x0179, 0x017E}};

constexpr char16_t kYDiaeresisLower = 0x00FF;
constexpr char16_t kYDiaeresisUpper = 0x0178;

bool has_no_case(char16_t upper) { return upper == 0x00D7 || upper == 0x03A2; }

char16_t to_upper(char16_t c) {
  if (c == kYDiaeresisLower) return kYDiaeresisUpper;
  for (const auto& r : kOffsetRanges) {
    const char16_t upper = static_cast<char16_t>(c - r.distance);
    if (c >= r.upper_first + r.distance && c <= r.upper_last + r.distance && !has_no_case(upper)) return upper;
  }
  for (const auto& r : kAlternatingRanges) {
    if (c >= r.first && c <= r.last && (c - r.first) % 2 == 1) return static_cast<char16_t>(c - 1);
  }
  return c;
}

char16_t to_lower(char16_t c) {
  if (c == kYDiaeresisUpper) return kYDiaeresisLower;
  for (const auto& r : kOffsetRanges) {
    if (c >= r.upper_first && c <= r.upper_last && !has_no_case(c)) return static_cast<char16_t>(c + r.distance);
  }
  for (const auto& r : kAlternatingRanges) {
    if (c >= r.first && c <= r.last && (c - r.first) % 2 == 0) return static_cast<char16_t>(c + 1);
  }
  return c;
}

template <char16_t (*Map)(char16_t)>
LPWSTR map_text_or_char(LPWSTR text_or_char) {
  const auto value = reinterpret_cast<std::uintptr_t>(text_or_char);
  if ((value >> 16) == 0)
    return reinterpret_cast<LPWSTR>(static_cast<std::uintptr_t>(Map(static_cast<char16_t>(value))));
  for (WCHAR* p = text_or_char; *p; ++p) *p = Map(*p);
  return text_or_char;
}

int sign(int difference) { return (difference > 0) - (difference < 0); }

// Orders like a word sort: letters compared without case first; for equal texts lower case comes first.
int compare(LPCWSTR a, LPCWSTR b, bool ignore_case) {
  if (!a || !b) return a ? 1 : (b ? -1 : 0);
  int tie = 0;
  for (; *a || *b; ++a, ++b) {
    const int la = to_lower(*a);
    const int lb = to_lower(*b);
    if (la != lb) return sign(la - lb);
    if (!tie && *a != *b) tie = sign(static_cast<int>(*b) - static_cast<int>(*a));
  }
  return ignore_case ? 0 : tie;
}

}  // namespace

WINBASEAPI int WINAPI lstrlenW(LPCWSTR text) { return static_cast<int>(winplat::wide_length(text)); }

WINBASEAPI LPWSTR WINAPI lstrcpyW(LPWSTR destination, LPCWSTR source) {
  if (!destination) return nullptr;
  const std::size_t length = winplat::wide_length(source);
  if (length) std::memmove(destination, source, length * sizeof(WCHAR));
  destination[length] = 0;
  return destination;
}

WINBASEAPI LPWSTR WINAPI lstrcpynW(LPWSTR destination, LPCWSTR source, int max_length) {
  if (!destination || max_length <= 0) return destination;
  std::size_t length = 0;
  while (source && length + 1 < static_cast<std::size_t>(max_length) && source[length]) ++length;
  if (length) std::memmove(destination, source, length * sizeof(WCHAR));
  destination[length] = 0;
  return destination;
}

WINBASEAPI LPWSTR WINAPI lstrcatW(LPWSTR destination, LPCWSTR source) {
  if (!destination) return nullptr;
  lstrcpyW(destination + winplat::wide_length(destination), source);
  return destination;
}

WINBASEAPI int WINAPI lstrcmpW(LPCWSTR a, LPCWSTR b) { return compare(a, b, false); }

WINBASEAPI int WINAPI lstrcmpiW(LPCWSTR a, LPCWSTR b) { return compare(a, b, true); }

WINBASEAPI LPWSTR WINAPI CharUpperW(LPWSTR text_or_char) { return map_text_or_char<to_upper>(text_or_char); }

WINBASEAPI LPWSTR WINAPI CharLowerW(LPWSTR text_or_char) { return map_text_or_char<to_lower>(text_or_char); }
