/*
 * Boundary helpers for texts and secrets: bounded NUL scans of caller input, a volatile overwrite
 * of secret buffers, one-to-one conversions between 8-bit and UTF-16 code units, and a truncating
 * copy that NUL-fills the rest of the caller's buffer.
 */
#include "kmi_texts.h"

#include <algorithm>

namespace kmi {

void wipe(void* memory, std::size_t bytes) {
  volatile unsigned char* const target = static_cast<unsigned char*>(memory);
  for (std::size_t i = 0; i < bytes; ++i) target[i] = 0;
}

const char16_t* checked_input(const char16_t* text, std::size_t capacity) {
  if (!text) return nullptr;
  // The scan never reads past capacity: with 128, a NUL at index 127 passes, while a NUL only at
  // index 128 gives null.
  for (std::size_t i = 0; i < capacity; ++i)
    if (text[i] == u'\0') return text;
  return nullptr;
}

std::string to_narrow(std::u16string_view text) {
  std::string narrow;
  narrow.reserve(text.size());
  for (const char16_t c : text) narrow.push_back(c > 255 ? '?' : static_cast<char>(c));
  return narrow;
}

std::u16string to_wide(std::string_view text) {
  std::u16string wide;
  wide.reserve(text.size());
  // The byte goes through unsigned char so that 0xE9 becomes code unit 0xE9, not a sign-extended
  // 0xFFE9.
  for (const char c : text) wide.push_back(static_cast<unsigned char>(c));
  return wide;
}

bool copy_bounded(std::u16string_view text, char16_t* target, std::size_t capacity) {
  text = text.substr(0, text.find(u'\0'));
  // capacity - 1 keeps room for the NUL: 130 characters copied into 128 keep 127 and answer true.
  const std::size_t kept = std::min(text.size(), capacity - 1);
  std::copy_n(text.data(), kept, target);
  std::fill(target + kept, target + capacity, u'\0');
  return kept < text.size();
}

}  // namespace kmi
