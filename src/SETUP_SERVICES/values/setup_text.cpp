#include "setup_text.h"

#include <algorithm>
#include <new>
#include <string>

#include "base/strings.h"

SetupText& SetupText::operator=(const SetupText& other) {
  if (this != &other) {
    text_.reset();
    Set(other.Get());
  }
  return *this;
}

void SetupText::Set(const WCHAR* text) {
  if (!text || !*text) return;
  const std::size_t length = std::char_traits<WCHAR>::length(text);
  text_.reset(new (std::nothrow) WCHAR[length + 1]);
  if (text_) std::copy_n(text, length + 1, text_.get());
}

bool TextsMatch(const WCHAR* a, const WCHAR* b) {
  if (!a || !b) return !a && !b;
  return _wcsicmp(a, b) == 0;
}

std::optional<std::u16string> FoldedText(const WCHAR* text) {
  if (!text) return std::nullopt;
  std::u16string folded(text);
  for (char16_t& c : folded) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return folded;
}
