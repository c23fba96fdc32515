#pragma once
// Copying a text into a fixed UTF-16 field of a record: at most `limit` characters (never more than the field
// holds beside its terminator), cut before a surrogate pair that would be split, then the terminator.

#include <algorithm>
#include <cstddef>
#include <string_view>

template <std::size_t N>
void CopyIntoField(char16_t (&field)[N], std::u16string_view text, std::size_t limit = N - 1) {
  static_assert(N > 0);
  std::size_t length = std::min({text.size(), limit, N - 1});
  if (length > 0 && length < text.size() && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF) --length;
  std::copy_n(text.data(), length, field);
  field[length] = u'\0';
}
