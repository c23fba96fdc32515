#pragma once
// Text helpers of the stand-in modules: answers are UTF-8 files, the exports speak UTF-16.

#include <algorithm>
#include <cstddef>
#include <string>

#include "base/winplat.h"

namespace motor_testing::standins {

// Copies text into a buffer of `capacity` characters, cut to fit, always terminated.
inline void CopyText(const std::u16string& text, char16_t* buffer, std::size_t capacity) {
  if (capacity == 0) return;
  const std::size_t length = std::min(text.size(), capacity - 1);
  std::copy_n(text.begin(), length, buffer);
  buffer[length] = u'\0';
}

inline std::u16string TextOf(const char16_t* text) {
  return text ? std::u16string(text, winplat::wide_length(text)) : std::u16string();
}

}  // namespace motor_testing::standins
