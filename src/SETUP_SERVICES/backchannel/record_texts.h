#pragma once
// The fixed text fields of the backchannel records: UTF-16, terminated unless they fill their field.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

template <std::size_t N>
std::u16string RecordText(const char16_t (&field)[N]) {
  return std::u16string(field, std::find(field, field + N, u'\0'));
}

// Writes the text, cut to leave room for its terminator, and clears the rest of the field.
template <std::size_t N>
void SetRecordText(char16_t (&field)[N], std::u16string_view text) {
  const std::size_t length = std::min(text.size(), N - 1);
  std::fill(std::copy_n(text.data(), length, field), field + N, u'\0');
}
