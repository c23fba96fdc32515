// The one escaper of raw values inside quoted ticket values, so that no name a user or an application
// chose can end a value or start a line of its own; and the line-break guards of the texts that arrive
// escaped already.

#include <algorithm>

#include "ticket/ticket_texts.h"

namespace {

bool IsLineBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

// Names with a backslash are paths: their URL-style blanks become real ones and every other "%" is marked,
// as the controller expects of paths.
std::u16string RewritePercents(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'%') {
      out += text[i];
    } else if (text.compare(i, 3, u"%20") == 0) {
      out += u' ';
      i += 2;
    } else {
      out += u"\\%";
    }
  }
  return out;
}

}  // namespace

std::size_t WholeEscapeBoundary(std::u16string_view text, std::size_t position) {
  if (position >= text.size()) return text.size();
  std::size_t i = 0;
  while (i < position) {
    const std::size_t unit = (text[i] == u'\\' && i + 1 < text.size()) ? 2 : 1;
    if (i + unit > position) return i;
    i += unit;
  }
  return position;
}

std::u16string_view DocumentNameText(const char16_t* document_name) {
  if (!document_name) return {};
  std::size_t length = 0;
  while (length < kTicketTextChars && document_name[length] != u'\0') ++length;
  return std::u16string_view(document_name, length);
}

std::u16string EscapeTicketPath(std::u16string_view text) {
  const std::u16string_view source = text.substr(0, std::min(text.size(), kTicketTextChars));
  std::u16string escaped;
  escaped.reserve(source.size() + 8);
  for (char16_t c : source) {
    if (IsLineBreak(c)) continue;
    if (c == u'\\' || c == u'"') escaped += u'\\';
    escaped += c;
  }
  if (source.find(u'\\') != std::u16string_view::npos && escaped.find(u"%20") != std::u16string::npos) {
    escaped = RewritePercents(escaped);
  }
  escaped.resize(WholeEscapeBoundary(escaped, kTicketTextChars));
  return escaped;
}

std::u16string WithoutLineBreaks(std::u16string_view text) {
  std::u16string kept;
  kept.reserve(text.size());
  for (char16_t c : text) {
    if (!IsLineBreak(c)) kept += c;
  }
  return kept;
}

std::u16string WithContinuationBreaksOnly(std::u16string_view text) {
  std::u16string kept;
  kept.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    if (!IsLineBreak(text[at])) {
      kept += text[at++];
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && IsLineBreak(text[end])) ++end;
    const std::u16string_view breaks = text.substr(at, end - at);
    const std::u16string_view next = text.substr(end);
    if ((breaks == u"\n" || breaks == u"\r\n") && (next.empty() || next.starts_with(u"+ "))) kept += breaks;
    at = end;
  }
  return kept;
}
