#include "settings/xml_string.h"

#include <initializer_list>

#include "settings/number_text.h"
#include "settings/text_search.h"

namespace {

constexpr std::size_t npos = std::u16string_view::npos;

// Item marker that GetItem walks: the last two characters of the item prefix.
constexpr std::u16string_view kItemMarker = u"\"<";
constexpr std::u16string_view kCloseStart = u"</";

// WrapLongItems: a line of this many characters or more is broken ...
constexpr std::size_t kLongLine = 256;
// ... this many characters after the scan position, and the scan goes on this far past the break.
constexpr std::size_t kBreakOffset = 252;
constexpr std::size_t kResumeAfterBreak = 14;
// After an item end that needs no break, the scan goes on at the quotation mark of the next item.
constexpr std::size_t kNextItemOffset = 6;

std::u16string Joined(std::initializer_list<std::u16string_view> parts) {
  std::size_t size = 0;
  for (auto part : parts) size += part.size();
  std::u16string result;
  result.reserve(size);
  for (auto part : parts) result.append(part);
  return result;
}

std::u16string OpeningTag(std::u16string_view tag) { return Joined({u"<", tag, u">"}); }
std::u16string ClosingTag(std::u16string_view tag) { return Joined({u"</", tag, u">"}); }
std::u16string ItemOpening(std::u16string_view tag) { return Joined({CXMLString::kItemPrefix, tag, u">"}); }

// Replaces every occurrence of `from`, scanning left to right; replaced text is not scanned again.
void ReplaceAll(std::u16string& s, std::u16string_view from, std::u16string_view to) {
  std::size_t hit = s.find(from);
  if (hit == npos) return;
  std::u16string result;
  result.reserve(s.size());
  std::size_t done = 0;
  while (hit != npos) {
    result.append(s, done, hit - done).append(to);
    done = hit + from.size();
    hit = s.find(from, done);
  }
  result.append(s, done, npos);
  s = std::move(result);
}

std::int32_t ToPosition(std::size_t pos) { return static_cast<std::int32_t>(pos); }

}  // namespace

void CXMLString::SetText(std::u16string_view newText) {
  text.assign(newText);
  itemPositions.Reset();
}

void CXMLString::AppendText(std::u16string_view more) { text.append(more); }

void CXMLString::ClearText() {
  text.clear();
  itemPositions.Reset();
}

std::int32_t CXMLString::CountItems() const {
  std::int32_t count = 0;
  for (std::size_t hit = FindText(text, kItemPrefix); hit != npos; hit = FindText(text, kItemPrefix, hit + 1)) ++count;
  return count;
}

BOOL CXMLString::GetItem(std::u16string& tag, std::u16string& value, std::int32_t index) const {
  tag.clear();
  value.clear();
  if (index < 0) return FALSE;
  std::size_t rest = 0;
  for (std::int32_t i = 0; i <= index; ++i) {
    const std::size_t marker = FindText(text, kItemMarker, rest);
    if (marker == npos) return FALSE;
    rest = marker + kItemMarker.size();
  }
  ReadItemAt(rest, tag, value);
  return TRUE;
}

BOOL CXMLString::GetItems(std::vector<std::pair<std::u16string, std::u16string>>& items) const {
  items.clear();
  const std::int32_t count = CountItems();
  items.reserve(static_cast<std::size_t>(count));
  std::size_t rest = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::size_t marker = FindText(text, kItemMarker, rest);
    if (marker == npos) return FALSE;
    rest = marker + kItemMarker.size();
    auto& [tag, value] = items.emplace_back();
    ReadItemAt(rest, tag, value);
  }
  return TRUE;
}

void CXMLString::ReadItemAt(std::size_t rest, std::u16string& tag, std::u16string& value) const {
  const std::u16string_view view(text);
  const std::size_t tagEnd = view.find(u'>', rest);
  if (tagEnd != npos) {
    tag.assign(view.substr(rest, tagEnd - rest));
    rest = tagEnd + 1;
  }
  const std::size_t valueEnd = FindText(view, kCloseStart, rest);
  if (valueEnd != npos) value = UnescapedSlice(rest, valueEnd);
}

BOOL CXMLString::SetItem(std::u16string_view tag, std::u16string_view value) {
  if (value.empty()) return FALSE;
  // The old item is found by its whole opening, so that a longer tag or a value holding the tag's
  // text is never taken for it.
  const bool kept = ItemPositions::Kept(tag);
  std::size_t oldItem = npos;
  if (kept) {
    itemPositions.CatchUp(text);
    oldItem = itemPositions.FirstOpening(tag);
  } else {
    oldItem = FindText(text, ItemOpening(tag));
  }
  if (oldItem != npos) {
    const std::size_t next = FindText(text, kItemPrefix, oldItem + 1);
    const std::size_t end = next == npos ? text.size() : next;
    text.erase(oldItem, end - oldItem);
    if (kept) {
      itemPositions.FirstItemErased(tag, end);
    } else {
      itemPositions.Reset();
    }
  }
  std::u16string escaped(value);
  EscapeEntities(escaped);
  EscapeBackslashes(escaped);
  text.append(Joined({kItemPrefix, tag, u">", escaped, u"</", tag, kItemEnd}));
  return TRUE;
}

void CXMLString::DeleteItem(std::u16string_view tag) {
  const std::size_t opening = FindText(text, ItemOpening(tag));
  const std::u16string closingTag = ClosingTag(tag);
  const std::size_t closing = FindText(text, closingTag);
  if (opening == npos || closing == npos || closing < opening) return;
  // Through the quotation mark that follows the closing tag.
  const std::size_t end = closing + closingTag.size() + 1;
  text.erase(opening, end - opening);
  itemPositions.Reset();
}

// One pass that copies the text with its breaks, rather than inserting each break into the text, which would
// move the rest of the text once for every long item. Positions are those of the text before the breaks: the
// scan goes on as far past a break as it would in the text with the break, less the break itself, and an
// escape is looked for back to the last break only, as a break ends any run of backslashes.
void CXMLString::WrapLongItems() {
  const std::u16string_view unbroken(text);
  std::u16string wrapped;
  std::size_t copied = 0;
  std::size_t scan = 0;
  while (scan <= unbroken.size()) {
    const std::size_t itemEnd = FindText(unbroken, kItemEnd, scan);
    if (itemEnd == npos) break;
    if (itemEnd - scan >= kLongLine) {
      const std::u16string_view sinceBreak = unbroken.substr(copied);
      const std::size_t cut = copied + SafeCutPosition(sinceBreak, scan + kBreakOffset - copied);
      if (wrapped.empty()) wrapped.reserve(unbroken.size() + unbroken.size() / kLongLine * kLineBreak.size());
      wrapped.append(unbroken.substr(copied, cut - copied)).append(kLineBreak);
      copied = cut;
      scan = cut + kResumeAfterBreak - kLineBreak.size();
    } else {
      scan = itemEnd + kNextItemOffset;
    }
  }
  if (copied == 0) return;
  wrapped.append(unbroken.substr(copied));
  text = std::move(wrapped);
  itemPositions.Reset();
}

BOOL CXMLString::GetValue(std::u16string_view tag, std::u16string& value) const {
  value.clear();
  const std::u16string openingTag = OpeningTag(tag);
  const std::size_t opening = FindText(text, openingTag);
  if (opening == npos) return FALSE;
  const std::size_t closing = FindText(text, ClosingTag(tag));
  if (closing == npos) return FALSE;
  const std::size_t valueStart = opening + openingTag.size();
  if (closing > valueStart) value = UnescapedSlice(valueStart, closing);
  return TRUE;
}

std::int32_t CXMLString::GetValueFrom(std::u16string_view tag, std::u16string& value, std::int32_t start) const {
  value.clear();
  if (start < 0 || static_cast<std::size_t>(start) > text.size()) return -1;
  const std::u16string openingTag = OpeningTag(tag);
  const std::u16string closingTag = ClosingTag(tag);
  const std::size_t opening = FindText(text, openingTag, static_cast<std::size_t>(start));
  if (opening == npos) return -1;
  const std::size_t closing = FindText(text, closingTag, opening);
  if (closing == npos || closing == 0) return -1;
  const std::size_t valueStart = opening + openingTag.size();
  if (closing > valueStart) value = UnescapedSlice(valueStart, closing);
  return ToPosition(closing + closingTag.size());
}

std::int32_t CXMLString::GetValueAndEnd(std::u16string_view tag, std::u16string& value) const {
  value.clear();
  const std::u16string openingTag = OpeningTag(tag);
  const std::u16string closingTag = ClosingTag(tag);
  const std::size_t opening = FindText(text, openingTag);
  const std::size_t closing = FindText(text, closingTag);
  if (opening == npos || closing == npos) return 0;
  const std::size_t valueStart = opening + openingTag.size();
  if (closing > valueStart) value = UnescapedSlice(valueStart, closing);
  return ToPosition(closing + closingTag.size());
}

BOOL CXMLString::ReplaceValue(std::u16string_view tag, std::u16string_view newValue) {
  const std::u16string openingTag = OpeningTag(tag);
  const std::size_t opening = FindText(text, openingTag);
  if (opening == npos) return FALSE;
  const std::size_t valueStart = opening + openingTag.size();
  const std::size_t valueEnd = FindText(text, kCloseStart, valueStart);
  if (valueEnd == npos || valueEnd == 0) return FALSE;
  text.replace(valueStart, valueEnd - valueStart, newValue);
  itemPositions.Reset();
  return TRUE;
}

BOOL CXMLString::SetIntElement(std::u16string_view tag, std::int32_t value) {
  // The existing element is found by its whole opening and closing tags, never by the bare tag text.
  const std::size_t opening = FindText(text, OpeningTag(tag));
  if (opening != npos) {
    const std::u16string closingTag = ClosingTag(tag);
    const std::size_t closing = FindText(text, closingTag, opening);
    if (closing == npos) return FALSE;
    text.erase(opening, closing + closingTag.size() - opening);
    itemPositions.Reset();
  }
  text.append(Joined({OpeningTag(tag), IntToDecimalText(value), ClosingTag(tag)}));
  return TRUE;
}

void CXMLString::EscapeEntities(std::u16string& s) {
  ReplaceAll(s, u"&", u"&amp;");
  ReplaceAll(s, u">", u"&gt;");
  ReplaceAll(s, u"<", u"&lt;");
  ReplaceAll(s, u"'", u"&apos;");
  ReplaceAll(s, u"\"", u"&quot;");
  ReplaceAll(s, u"\n", u"&#xA;");
  ReplaceAll(s, u"\r", u"&#xD;");
}

void CXMLString::EscapeBackslashes(std::u16string& s) {
  ReplaceAll(s, u"\\", u"\\\\");
  ReplaceAll(s, u"%", u"\\%");
}

void CXMLString::UnescapeEntities(std::u16string& s) {
  if (s.find(u'&') == npos) return;
  ReplaceAll(s, u"&gt;", u">");
  ReplaceAll(s, u"&lt;", u"<");
  ReplaceAll(s, u"&apos;", u"'");
  ReplaceAll(s, u"&quot;", u"\"");
  ReplaceAll(s, u"&#xA;", u"\n");
  ReplaceAll(s, u"&#xD;", u"\r");
  // Last, so that an escaped entity such as &amp;lt; reads back as &lt;.
  ReplaceAll(s, u"&amp;", u"&");
}

void CXMLString::UnescapeBackslashes(std::u16string& s) {
  if (s.find(u'\\') == npos) return;
  ReplaceAll(s, u"\\\\", u"\\");
  ReplaceAll(s, u"\\%", u"%");
}

void CXMLString::EscapeQuotes(std::u16string& s) {
  ReplaceAll(s, u"\\", u"\\\\");
  ReplaceAll(s, u"\"", u"\\\"");
}

// One pass from the left, so that an escaped backslash never pairs again with the character after it.
void CXMLString::UnescapeText(std::u16string& s) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const bool escape = s[i] == u'\\' && i + 1 < s.size() && (s[i + 1] == u'\\' || s[i + 1] == u'"');
    if (escape) ++i;
    s[kept++] = s[i];
  }
  s.resize(kept);
}

std::size_t CXMLString::SafeCutPosition(std::u16string_view text, std::size_t pos) {
  if (pos > text.size()) pos = text.size();
  std::size_t run = 0;
  while (run < pos && text[pos - run - 1] == u'\\') ++run;
  return run % 2 == 0 ? pos : pos - 1;
}

std::u16string CXMLString::UnescapedSlice(std::size_t begin, std::size_t end) const {
  std::u16string value(text, begin, end - begin);
  UnescapeEntities(value);
  UnescapeBackslashes(value);
  return value;
}
