#pragma once
// The text of a fixed UTF-16 field of a record, up to its NUL and never past the field.

#include <cstddef>
#include <string_view>

template <std::size_t N>
std::u16string_view FieldText(const char16_t (&field)[N]) {
  std::size_t length = 0;
  while (length < N && field[length] != u'\0') ++length;
  return {field, length};
}
