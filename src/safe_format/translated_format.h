#pragma once
// Filling in translated texts. A translated text comes from a language DLL that anyone may have written, so it
// is never used as a printf format: only the conversions its caller names are filled, "%s" with the next text
// and "%d" with the next number, and every other "%" (and a conversion with no value left) stays as it stands.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// One value for a conversion: a text fills the next "%s", a number the next "%d".
class TextInsert {
 public:
  // Inserts are written as plain values; each names text that outlives the call.
  TextInsert(std::u16string_view text) : value_(text) {}                     // NOLINT
  TextInsert(const std::u16string& text) : value_(std::u16string_view(text)) {}  // NOLINT
  TextInsert(const char16_t* text) : value_(std::u16string_view(text)) {}    // NOLINT
  TextInsert(int number) : value_(number) {}                                 // NOLINT

  const std::u16string_view* text() const { return std::get_if<std::u16string_view>(&value_); }
  const int* number() const { return std::get_if<int>(&value_); }

 private:
  std::variant<std::u16string_view, int> value_;
};

std::u16string FormatTranslatedText(std::u16string_view text, std::span<const TextInsert> inserts);
inline std::u16string FormatTranslatedText(std::u16string_view text, std::initializer_list<TextInsert> inserts) {
  return FormatTranslatedText(text, std::span<const TextInsert>(inserts.begin(), inserts.size()));
}
