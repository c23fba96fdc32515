#include "sheet/stamping_page_text.h"

#include <algorithm>

namespace {

// The placeholder's name without its closing "%": what a field ends in once that "%" was deleted.
std::u16string_view WithoutClosingPercent(const StampField& field) {
  return field.placeholder.substr(0, field.placeholder.size() - 1);
}

}  // namespace

std::size_t EffectiveStampLength(std::u16string_view text) {
  std::size_t length = text.size();
  for (const StampField& field : kStampFields) {
    if (text.find(field.placeholder) != std::u16string_view::npos) length -= field.placeholder.size() - 1;
  }
  return length;
}

bool RemoveBrokenTrailingField(std::u16string& text) {
  for (const StampField& field : kStampFields) {
    const std::u16string_view broken = WithoutClosingPercent(field);
    if (std::u16string_view(text).ends_with(broken)) {
      text.erase(text.size() - broken.size());
      return true;
    }
  }
  return false;
}

bool ShortenStampText(std::u16string& text) {
  // Where each field's first occurrence ends: a prefix holds the field once it reaches that far. With these
  // the effective length of every prefix comes without searching the text again, so a long paste is cut
  // back in one pass.
  std::array<std::size_t, kStampFields.size()> firstEnds{};
  for (std::size_t i = 0; i < kStampFields.size(); ++i) {
    const std::size_t found = text.find(kStampFields[i].placeholder);
    firstEnds[i] = found == std::u16string::npos ? found : found + kStampFields[i].placeholder.size();
  }
  const auto effectiveLength = [&firstEnds](std::size_t length) {
    std::size_t effective = length;
    for (std::size_t i = 0; i < kStampFields.size(); ++i) {
      if (firstEnds[i] <= length) effective -= kStampFields[i].placeholder.size() - 1;
    }
    return effective;
  };
  const std::u16string_view whole(text);
  std::size_t length = text.size();
  while (effectiveLength(length) > kLongestStampText) {
    std::size_t cut = 1;
    for (const StampField& field : kStampFields) {
      if (whole.substr(0, length).ends_with(field.placeholder)) cut = field.placeholder.size();
    }
    length -= cut;
  }
  if (length == text.size()) return false;
  text.resize(length);
  return true;
}

std::u16string WithFieldInserted(std::u16string_view text, std::size_t at, const StampField& field) {
  std::u16string result(text);
  result.insert(std::min(at, result.size()), std::u16string(field.placeholder) + u" ");
  return result;
}
