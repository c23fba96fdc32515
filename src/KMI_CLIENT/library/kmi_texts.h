#pragma once
// Texts at the library's boundary: NUL-terminated UTF-16 texts from callers, counted texts for the
// procedures (each sent with its NUL, its count including the NUL), and bounded copies into callers' buffers.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/wintypes.h"

namespace kmi {

// Input texts must be shorter than this, unless an export says otherwise.
inline constexpr std::size_t kInputTextCapacity = 128;
// The capacity of information texts.
inline constexpr std::size_t kInformationTextCapacity = 128;

// Null for a null pointer or a text of `capacity` characters or more; else the text.
const char16_t* checked_input(const char16_t* text, std::size_t capacity = kInputTextCapacity);

// Overwrites the memory in a way the compiler keeps, before it goes back with a secret in it.
void wipe(void* memory, std::size_t bytes);

// A text as the procedures send it: its characters, its NUL, and the count of both. Passwords go out this
// way too, so the one buffer it ever holds is wiped at the end.
class SentText {
 public:
  explicit SentText(std::u16string_view text) {
    characters_.reserve(text.size() + 1);
    characters_.assign(text);
    characters_.push_back(u'\0');
  }
  ~SentText() { wipe(characters_.data(), characters_.size() * sizeof(char16_t)); }
  SentText(const SentText& other) : SentText(std::u16string_view(other.characters_).substr(0, other.count() - 1)) {}
  SentText& operator=(const SentText&) = delete;

  LONG count() const { return static_cast<LONG>(characters_.size()); }
  const char16_t* data() const { return characters_.data(); }

 private:
  std::u16string characters_;
};

// 8-bit copy of a wide text: a code unit above 255 becomes '?'.
std::string to_narrow(std::u16string_view text);
// Wide copy of an 8-bit text: each byte value is taken as the code unit.
std::u16string to_wide(std::string_view text);

// Copies `text` up to its first NUL into `target` of `capacity` characters, NUL-terminated, the rest of the
// target filled with NUL. Answers whether the text had to be cut.
bool copy_bounded(std::u16string_view text, char16_t* target, std::size_t capacity);

}  // namespace kmi
