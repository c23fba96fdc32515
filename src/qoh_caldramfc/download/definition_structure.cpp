// CSendHTTPRequest: whether a downloaded text has the structure of a field definition, by text search alone
// (the text is not parsed here).

#include <string>

#include "download/send_http_request.h"
#include "settings/text_search.h"

namespace {

constexpr std::size_t npos = std::u16string_view::npos;

std::u16string Tag(std::u16string_view before, std::u16string_view name, std::u16string_view after) {
  std::u16string tag(before);
  tag += name;
  tag += after;
  return tag;
}

}  // namespace

// Returns absentResult when none of the five forms occurs. Otherwise the first form found, in the
// order start, start with attributes, end, empty, empty with blank, decides. An end tag after it
// needs an opening tag before that end tag; otherwise any empty form gives 1.
int CSendHTTPRequest::CheckElement(std::u16string_view name, int absentResult, bool attributesAllowed) const {
  const std::u16string_view text = definitionText;
  const std::u16string start = Tag(u"<", name, u">");
  const std::u16string startWithAttributes = Tag(u"<", name, u" ");
  const std::u16string end = Tag(u"</", name, u">");
  const std::u16string empty = Tag(u"<", name, u"/>");
  const std::u16string emptyWithBlank = Tag(u"<", name, u" />");

  const std::size_t firstStart = FindText(text, start);
  // This form is searched only when allowed, so otherwise a start tag with attributes counts as
  // absent.
  const std::size_t firstStartWithAttributes = attributesAllowed ? FindText(text, startWithAttributes) : npos;
  const std::size_t firstEnd = FindText(text, end);
  const std::size_t firstEmpty = FindText(text, empty);
  const std::size_t firstEmptyWithBlank = FindText(text, emptyWithBlank);

  std::size_t found = firstStart;
  if (found == npos) found = firstStartWithAttributes;
  if (found == npos) found = firstEnd;
  if (found == npos) found = firstEmpty;
  if (found == npos) found = firstEmptyWithBlank;
  if (found == npos) return absentResult;

  if (firstEnd != npos && firstEnd > found) {
    const std::size_t opening = firstStart != npos ? firstStart : firstStartWithAttributes;
    return opening != npos && opening < firstEnd ? 1 : 0;
  }
  // With no end tag after the first form found, an empty form anywhere in the text is enough.
  if (firstEmpty != npos || firstEmptyWithBlank != npos) return 1;
  if (firstStartWithAttributes == npos) return 0;
  // A start tag with attributes that closes itself: its "/>" comes before the next tag opens.
  const std::size_t afterTag = firstStartWithAttributes + startWithAttributes.size();
  const std::size_t selfClose = FindText(text, u"/>", afterTag);
  const std::size_t nextTag = FindText(text, u"<", afterTag);
  // For example <field id="1"/><x> gives 1. With no later "<", any "/>" after the tag is enough.
  return selfClose != npos && selfClose < nextTag ? 1 : 0;
}

int CSendHTTPRequest::CheckDefinitionStructure() const {
  const bool firstKind = FindText(definitionText, u"ledvin") != npos;
  const bool secondKind = FindText(definitionText, u"merovane") != npos;
  // Exactly one of the two markers must occur, as a substring anywhere in the text.
  if (firstKind == secondKind) return 0;
  if (firstKind) {
    // This kind needs its root and ticket. Submission and kavo may be absent but must be well
    // formed when present.
    if (!CheckElement(u"ledvin", 0, false) || !CheckElement(u"ticket", 0, false) ||
        !CheckElement(u"submission", 1, false) || !CheckElement(u"kavo", 1, false)) {
      return 0;
    }
  } else if (!CheckElement(u"merovane", 0, false)) {
    return 0;
  }
  if (!CheckElement(u"fields", 0, false)) return 0;
  // Both kinds need fields; field may be absent and may carry attributes.
  return CheckElement(u"field", 1, true);
}
