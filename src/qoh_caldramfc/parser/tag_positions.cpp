#include "parser/tag_positions.h"

namespace {

constexpr std::size_t npos = std::u16string_view::npos;

}  // namespace

TagPositions::TagPositions(std::u16string_view text) : text_(text) {
  // Every "<" opens a candidate that the next "<" or ">" ends; only one ended by ">" names a tag. The
  // candidates do not overlap, so the pass is linear.
  std::size_t open = text_.find(u'<');
  while (open != npos) {
    const std::size_t end = text_.find_first_of(u"<>", open + 1);
    if (end == npos) return;
    if (text_[end] == u'>') {
      first_.try_emplace(text_.substr(open + 1, end - open - 1), open);
      open = text_.find(u'<', end + 1);
    } else {
      open = end;
    }
  }
}

std::size_t TagPositions::First(std::u16string_view name) const {
  if (name.find_first_of(u"<>") != npos) return text_.find(u"<" + std::u16string(name) + u">");
  const auto found = first_.find(name);
  return found == first_.end() ? npos : found->second;
}
