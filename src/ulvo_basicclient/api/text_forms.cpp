/*
 * Converts texts between UTF-8 and UTF-16 through the platform's conversion calls, each called
 * once to size the result and once to fill it. DeliverText hands a stored UTF-8 text to a getter's
 * caller in the caller's form. Both of its forms end in one template, which measures the receiving
 * string by the LengthRule and either replaces its content or writes the needed length.
 */
#include "text_forms.h"

#include <climits>

#include "base/strings.h"

namespace ulvo::api {

std::u16string Widen(const std::string& utf8) {
  // The platform calls take an int size, so an empty input, or one longer than INT_MAX, gives an
  // empty result.
  if (utf8.empty() || utf8.size() > INT_MAX) return {};
  const int size = static_cast<int>(utf8.size());
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::u16string wide(static_cast<std::size_t>(units > 0 ? units : 0), u'\0');
  if (units > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), units);
  return wide;
}

std::string Narrow(const std::u16string& utf16) {
  if (utf16.empty() || utf16.size() > INT_MAX) return {};
  const int size = static_cast<int>(utf16.size());
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, narrow.data(), bytes, nullptr, nullptr);
  return narrow;
}

namespace {

template <class Text>
int DeliverInForm(const Text& text, Text& receiving, int* length, LengthRule rule) {
  const std::size_t room = rule == LengthRule::kCapacity ? receiving.capacity() : receiving.size();
  // Only kLongerPlusZero needs strictly more room. For a 7-unit text and a 7-unit string, kLength
  // copies, while kLongerPlusZero refuses and writes 8.
  const bool fits = rule == LengthRule::kLongerPlusZero ? room > text.size() : room >= text.size();
  if (fits) {
    receiving = text;
  } else if (length) {
    const bool plusZero = rule == LengthRule::kLengthPlusZero || rule == LengthRule::kLongerPlusZero;
    *length = static_cast<int>(text.size() + (plusZero ? 1 : 0));
  }
  // The result is 0 even when the string is refused; a caller tells the cases apart by whether the
  // length changed.
  return 0;
}

}  // namespace

int DeliverText(const std::string& stored, std::string& receiving, int* length, LengthRule rule) {
  return DeliverInForm(stored, receiving, length, rule);
}

int DeliverText(const std::string& stored, std::u16string& receiving, int* length, LengthRule rule) {
  return DeliverInForm(Widen(stored), receiving, length, rule);
}

}  // namespace ulvo::api
