#pragma once
// A text a value object owns: a heap copy, absent rather than empty, so that getters answer null for both.

#include <memory>
#include <optional>
#include <string>

#include "base/wintypes.h"

class SetupText {
 public:
  SetupText() = default;
  SetupText(const SetupText& other) { Set(other.Get()); }
  SetupText& operator=(const SetupText& other);

  // Ignores a null or empty text; otherwise the old copy gives way to a copy of `text`, which is absent when
  // no memory is left.
  void Set(const WCHAR* text);
  const WCHAR* Get() const { return text_.get(); }

 private:
  std::unique_ptr<WCHAR[]> text_;
};

// Both absent, or both present and equal ignoring case.
bool TextsMatch(const WCHAR* a, const WCHAR* b);
// The text with the case TextsMatch ignores folded away (two texts match exactly when their folded forms are
// equal); nothing for an absent text.
std::optional<std::u16string> FoldedText(const WCHAR* text);
