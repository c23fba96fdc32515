// Dotted version texts compared number by number, as controllers report their firmware.

#include "definition/ui_module_calls.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The decimal number at the position (0 when there is none); saturates so that long digit runs stay ordered.
std::uint64_t ReadNumber(const char16_t*& text) {
  constexpr std::uint64_t kCeiling = 1000000000000000000ull;
  std::uint64_t value = 0;
  for (; IsDigit(*text); ++text) {
    if (value < kCeiling) value = value * 10 + static_cast<std::uint64_t>(*text - u'0');
  }
  return value;
}

}  // namespace

int CompareVersionText(const char16_t* reference, const char16_t* actual) {
  if (!reference || !IsDigit(*reference)) return 0;
  const char16_t* ref = reference;
  const char16_t* act = actual ? actual : u"";
  while (IsDigit(*ref)) {
    if (*act != u'\0' && !IsDigit(*act)) return 0;
    const std::uint64_t wanted = ReadNumber(ref);
    const std::uint64_t found = ReadNumber(act);  // an ended text counts as 0
    if (found != wanted) return found > wanted ? 1 : 0;
    if (*ref == u'\0') return 1;
    if (*ref != u'.') return 0;
    if (*act != u'\0') {
      if (*act != u'.') return 0;
      ++act;
    }
    ++ref;
  }
  // Every component the reference names is matched.
  return 1;
}
