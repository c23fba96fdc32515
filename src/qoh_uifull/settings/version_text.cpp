#include "settings/version_text.h"

#include "settings/definition_keys.h"
#include "settings/number_text.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsAlwaysCurrentModel(std::int32_t code) {
  return code == 18 || code == 26 || code == 28 || code == 29 || code == 30;
}

// Reads the decimal number at the start of the text and moves past it; 0 when there is none.
std::int64_t TakeNumber(std::u16string_view& text) {
  std::int64_t value = 0;
  while (!text.empty() && IsDigit(text.front())) {
    value = value * 10 + (text.front() - u'0');
    if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
    text.remove_prefix(1);
  }
  return value;
}

// The version comparison without the model rule.
bool VersionReaches(std::u16string_view minimum, std::u16string_view version) {
  while (!minimum.empty() && IsDigit(minimum.front())) {
    if (!version.empty() && !IsDigit(version.front())) return false;
    const std::int64_t wanted = TakeNumber(minimum);
    const std::int64_t have = TakeNumber(version);
    if (have != wanted) return have > wanted;
    if (minimum.empty()) return true;
    if (minimum.front() != u'.') return false;
    minimum.remove_prefix(1);
    if (version.empty()) continue;  // its missing numbers count as 0
    if (version.front() != u'.') return false;
    version.remove_prefix(1);
  }
  return false;
}

}  // namespace

BOOL IsVersionAtLeast(std::u16string_view minimum, std::u16string_view version, HANDLE printer) {
  if (IsAlwaysCurrentModel(ReadModelCode(printer))) return TRUE;
  return VersionReaches(minimum, version) ? TRUE : FALSE;
}

BOOL IsVersionTextBelow(std::u16string_view first, std::u16string_view second, HANDLE printer) {
  return IsVersionAtLeast(first, second, printer) ? FALSE : TRUE;
}

BOOL IsVersionBelow(std::u16string_view version, std::int32_t major, std::int32_t minor) {
  const std::size_t dot = version.find(u'.');
  if (version.empty() || dot == std::u16string_view::npos || dot == 0) return FALSE;
  const std::int32_t textMajor = TextToInt(version.substr(0, dot), 10);
  if (major != textMajor) return major > textMajor ? TRUE : FALSE;
  const std::u16string_view rest = version.substr(dot + 1);
  const std::int32_t textMinor = TextToInt(rest.substr(0, rest.find(u'.')), 10);
  return textMinor < minor ? TRUE : FALSE;
}
