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
  bool shortened = false;
  while (EffectiveStampLength(text) > kLongestStampText) {
    std::size_t cut = 1;
    for (const StampField& field : kStampFields) {
      if (std::u16string_view(text).ends_with(field.placeholder)) cut = field.placeholder.size();
    }
    text.erase(text.size() - cut);
    shortened = true;
  }
  return shortened;
}

std::u16string WithFieldInserted(std::u16string_view text, std::size_t at, const StampField& field) {
  std::u16string result(text);
  result.insert(std::min(at, result.size()), std::u16string(field.placeholder) + u" ");
  return result;
}
