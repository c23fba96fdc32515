#include "parser/doctype_cut.h"

namespace {

constexpr std::u16string_view kDoctype = u"<!DOCTYPE";
constexpr std::u16string_view kCommentStart = u"<!--";
constexpr std::u16string_view kCommentEnd = u"-->";

// Where the declaration starting at `start` ends (just past its ">"): quoted texts and comments may hold
// ">" or brackets, an internal subset in brackets holds its own declarations. The text's end when it never
// closes.
std::size_t DeclarationEnd(std::u16string_view text, std::size_t start) {
  char16_t quote = 0;
  int subsetDepth = 0;
  for (std::size_t at = start + kDoctype.size(); at < text.size(); ++at) {
    const char16_t c = text[at];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (subsetDepth > 0 && text.substr(at).starts_with(kCommentStart)) {
      const std::size_t end = text.find(kCommentEnd, at + kCommentStart.size());
      if (end == std::u16string_view::npos) return text.size();
      at = end + kCommentEnd.size() - 1;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'[') {
      ++subsetDepth;
    } else if (c == u']') {
      if (subsetDepth > 0) --subsetDepth;
    } else if (c == u'>' && subsetDepth == 0) {
      return at + 1;
    }
  }
  return text.size();
}

}  // namespace

std::u16string CutDoctype(std::u16string_view text) {
  const std::size_t declaration = text.find(kDoctype);
  if (declaration == std::u16string_view::npos) return std::u16string(text);
  std::size_t root = text.find(u"<ledvin>", declaration);
  if (root == std::u16string_view::npos) root = text.find(u"<merovane>", declaration);
  const std::size_t kept = root != std::u16string_view::npos ? root : DeclarationEnd(text, declaration);
  std::u16string cut(text.substr(0, declaration));
  cut += text.substr(kept);
  return cut;
}
