#pragma once
// Handing texts to callers' buffers by the Windows size rules.

#include <algorithm>
#include <string_view>

#include "base/wintypes.h"

namespace winplat {

// The rule of calls that answer a length (GetEnvironmentVariableW, GetTempPathW, GetSystemDirectoryW ...):
// when the text and its terminator fit, they are copied and the text's length is returned; otherwise
// nothing is copied and the size needed, terminator included, is returned.
template <class Char>
DWORD copy_or_size(std::basic_string_view<Char> text, Char* buffer, DWORD size) {
  if (!buffer || size <= text.size()) return static_cast<DWORD>(text.size() + 1);
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = 0;
  return static_cast<DWORD>(text.size());
}

}  // namespace winplat
