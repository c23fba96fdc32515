/*
 * Undoes the line wrapping of the tagged-text store and takes the text between a pair of tags out
 * of the stored values. JoinStoredLines visits each CXMLString::kLineBreak, keeps those that start
 * the next item and copies the text around the others. The three identity getters share one search
 * that takes the first opening tag and the first closing tag.
 */
#include "store/stored_lines.h"

#include "settings/text_search.h"
#include "settings/xml_string.h"

namespace {

constexpr std::size_t npos = std::u16string_view::npos;

bool OpensNextItem(std::u16string_view text, std::size_t afterBreak) {
  // True when the break is followed by '<' and then not by '/'. A '<' that ends the text also
  // counts.
  return afterBreak < text.size() && text[afterBreak] == u'<' &&
         (afterBreak + 1 == text.size() || text[afterBreak + 1] != u'/');
}

void GetStoredIdentity(std::u16string& value, std::u16string_view storedValues, std::u16string_view openingTag,
                       std::u16string_view closingTag) {
  value.clear();
  const std::size_t opening = FindText(storedValues, openingTag);
  const std::size_t closing = FindText(storedValues, closingTag);
  if (opening == npos || closing == npos) return;
  const std::size_t valueStart = opening + openingTag.size();
  // A closing tag found before the end of the opening one gives no value instead of a
  // wrapped-around length.
  if (closing < valueStart) return;
  value.assign(storedValues.substr(valueStart, closing - valueStart));
}

}  // namespace

void JoinStoredLines(std::u16string& storedValues) {
  constexpr std::u16string_view lineBreak = CXMLString::kLineBreak;
  const std::u16string_view text(storedValues);
  std::size_t hit = FindText(text, lineBreak);
  // Without any break, the text stays exactly as it is and nothing is copied.
  if (hit == npos) return;
  std::u16string joined;
  joined.reserve(text.size());
  std::size_t copied = 0;
  // Each search starts after the previous break, so breaks never overlap. copied marks the first
  // character not yet appended, and a kept break stays inside the span appended later.
  for (; hit != npos; hit = FindText(text, lineBreak, hit + lineBreak.size())) {
    const std::size_t afterBreak = hit + lineBreak.size();
    if (OpensNextItem(text, afterBreak)) continue;
    // Appends everything from copied up to this break, dropping the break itself.
    joined.append(text.substr(copied, hit - copied));
    copied = afterBreak;
  }
  joined.append(text.substr(copied));
  storedValues = std::move(joined);
}

void GetStoredAid(std::u16string& aid, std::u16string_view storedValues) {
  GetStoredIdentity(aid, storedValues, u"<_AID>", u"</_AID>");
}

void GetStoredUid(std::u16string& uid, std::u16string_view storedValues) {
  GetStoredIdentity(uid, storedValues, u"<_UID>", u"</_UID>");
}

void GetStoredUsr(std::u16string& usr, std::u16string_view storedValues) {
  GetStoredIdentity(usr, storedValues, u"<_USR>", u"</_USR>");
}
