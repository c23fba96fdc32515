// The wide C-runtime helpers the modules call, with the Windows C runtime's rules in the "C" locale.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "base/strings.h"

namespace {

bool is_space(WCHAR c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// atoi rules: blanks, a sign, decimal digits up to the first other character; overflow gives the limit of
// its sign.
std::int64_t parse_decimal(const WCHAR* text, std::int64_t min, std::int64_t max) {
  if (!text) return 0;
  const WCHAR* p = text;
  while (is_space(*p)) ++p;
  const bool negative = *p == u'-';
  if (*p == u'-' || *p == u'+') ++p;
  const std::int64_t limit = negative ? -min : max;
  std::int64_t magnitude = 0;
  for (; *p >= u'0' && *p <= u'9'; ++p) magnitude = std::min<std::int64_t>(magnitude * 10 + (*p - u'0'), limit);
  return negative ? -magnitude : magnitude;
}

WCHAR fold_ascii(WCHAR c) { return c >= u'A' && c <= u'Z' ? static_cast<WCHAR>(c + 32) : c; }

int compare_ignoring_ascii_case(const WCHAR* a, const WCHAR* b, SIZE_T count) {
  if (!a || !b) return INT_MAX;
  for (SIZE_T i = 0; i < count; ++i) {
    const int la = fold_ascii(a[i]);
    const int lb = fold_ascii(b[i]);
    if (la != lb || !la) return la - lb;
  }
  return 0;
}

}  // namespace

WINBASEAPI int _wtoi(const WCHAR* text) { return static_cast<int>(parse_decimal(text, INT_MIN, INT_MAX)); }

WINBASEAPI LONG _wtol(const WCHAR* text) { return static_cast<LONG>(parse_decimal(text, INT32_MIN, INT32_MAX)); }

WINBASEAPI int _wcsicmp(const WCHAR* a, const WCHAR* b) { return compare_ignoring_ascii_case(a, b, SIZE_MAX); }

WINBASEAPI int _wcsnicmp(const WCHAR* a, const WCHAR* b, SIZE_T count) {
  return compare_ignoring_ascii_case(a, b, count);
}

WINBASEAPI WCHAR* _itow(int value, WCHAR* buffer, int radix) {
  if (!buffer) return buffer;
  if (radix < 2 || radix > 36) {
    buffer[0] = 0;
    return buffer;
  }
  // Only base 10 carries a sign; other bases show the two's complement bits.
  const bool negative = radix == 10 && value < 0;
  std::uint32_t rest = negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  std::u16string reversed;
  do {
    const auto digit = static_cast<int>(rest % static_cast<std::uint32_t>(radix));
    reversed += static_cast<WCHAR>(digit < 10 ? u'0' + digit : u'a' + digit - 10);
    rest /= static_cast<std::uint32_t>(radix);
  } while (rest);
  if (negative) reversed += u'-';
  std::size_t i = 0;
  for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) buffer[i++] = *it;
  buffer[i] = 0;
  return buffer;
}
