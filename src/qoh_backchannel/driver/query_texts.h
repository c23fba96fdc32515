#pragma once
// Texts of the query records: fixed arrays ending in a zero character, and folders joined with file names.

#include <algorithm>
#include <cstddef>
#include <string>

// The text of a fixed array, up to its first zero character.
template <std::size_t N>
std::u16string FieldText(const char16_t (&field)[N]) {
  return std::u16string(field, static_cast<std::size_t>(std::find(field, field + N, u'\0') - field));
}

// Copies at most N - 1 characters and ends the text with a zero character.
template <std::size_t N>
void SetFieldText(char16_t (&field)[N], const std::u16string& text) {
  const std::size_t length = std::min(text.size(), N - 1);
  std::copy_n(text.data(), length, field);
  field[length] = u'\0';
}

// The folder with a backslash at its end.
inline std::u16string WithClosingBackslash(std::u16string folder) {
  if (folder.empty() || folder.back() != u'\\') folder += u'\\';
  return folder;
}
