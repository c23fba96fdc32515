#pragma once
// The device record's owned blocks are LocalAlloc blocks (see PDEV): copying a text into one, releasing one.

#include <cstring>
#include <string>

#include "base/memory.h"

// A LocalAlloc copy of a zero-terminated text, or null when memory runs out.
inline char16_t* CopyOwnedText(const char16_t* text) {
  const std::size_t bytes = (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t);
  auto* copy = static_cast<char16_t*>(LocalAlloc(LMEM_FIXED, bytes));
  if (copy) std::memcpy(copy, text, bytes);
  return copy;
}

template <class T>
void FreeOwned(T*& block) {
  if (block) LocalFree(block);
  block = nullptr;
}
