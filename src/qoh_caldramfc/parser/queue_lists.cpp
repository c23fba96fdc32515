// CXMLParser: the media and standard size lists of a queue capability document, as arrays in local memory
// that the record's owner takes over.

#include <algorithm>
#include <string>
#include <vector>

#include "base/memory.h"
#include "fixed_text_field.h"
#include "parser/dom_reading.h"
#include "parser/failure_trace.h"
#include "parser/xml_parser.h"
#include "settings/number_text.h"

namespace {

constexpr FailureLines kElementLines = {"CXMLParser::ReadElement: Exception with error: %s",
                                        "CXMLParser::ReadElement: Exception with error: %d"};
constexpr FailureLines kListEntriesLines = {"CXMLParser::VisitEntriesByPosition: Exception with error: %s",
                                            "CXMLParser::VisitEntriesByPosition: Exception with error: %d"};

constexpr char16_t kSpuriousMark = u'\u00C2';  // left in names by a double encoding

// The kept entries in an array of local memory (room for one at least, so that a list read anew always
// replaces the old array), or null.
template <class Entry>
Entry* LocalArrayOf(const std::vector<Entry>& kept) {
  const std::size_t room = std::max<std::size_t>(kept.size(), 1);
  auto* entries = static_cast<Entry*>(LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, room * sizeof(Entry)));
  if (entries) std::copy(kept.begin(), kept.end(), entries);
  return entries;
}

// Hands the new array to the record's member, releasing the one it held.
template <class Entry>
void ReplaceArray(Entry*& member, Entry* entries) {
  if (member) LocalFree(member);
  member = entries;
}

// The attribute's text, when it is there and not empty.
bool ReadFilledAttribute(IXMLDOMNode* element, std::u16string_view name, std::u16string& value) {
  return dom_reading::ReadAttributeValue(element, name, value) && !value.empty();
}

}  // namespace

int CXMLParser::ReadElement(IXMLDOMNode* element, const std::function<bool(IXMLDOMNode*)>& read) {
  return GuardedQuery(kElementLines, 0, [&] { return element && read(element) ? 1 : 0; });
}

int CXMLParser::VisitEntriesByPosition(const std::u16string& list, const std::u16string& entry, int limit,
                                       const std::function<void(IXMLDOMNode*)>& visit) {
  return GuardedQuery(kListEntriesLines, 0, [&] {
    const IXMLDOMElementPtr root = Root();
    if (!root) return 0;
    // A later list serves only the positions past those of the lists before it.
    int covered = 0;
    dom_reading::AnyOf(root->selectNodes(dom_reading::Anywhere(list)), [&](IXMLDOMNode* listElement) {
      int position = 0;
      dom_reading::AnyChildElement(listElement, entry, [&](IXMLDOMNode* child) {
        if (position >= limit) return true;
        if (position >= covered) visit(child);
        ++position;
        return false;
      });
      covered = std::max(covered, position);
      return covered >= limit;
    });
    return 1;
  });
}

int CXMLParser::ReadMediaList(QueueCapsInfo& caps) {
  int lists = 0;
  int count = 0;
  if (!GetFieldNumbers_3(lists, u"MediaList") || lists == 0 || !GetFieldNumbers_3(count, u"Media")) {
    caps.mediaPresent = 0;
    return 1;
  }
  if (count == 0) {
    caps.mediaPresent = 0;
    caps.mediaCount = 0;
    return 1;
  }
  // One walk serves every position (a query per position would scan the document each time). Only complete
  // elements take room, so that a document of many empty ones costs no more than it holds.
  std::vector<QueueMediaEntry> kept;
  VisitEntriesByPosition(u"MediaList", u"Media", count, [&](IXMLDOMNode* element) {
    // Each kept element fills the next entry; a skipped one leaves no gap.
    QueueMediaEntry entry{};
    const int complete = ReadElement(element, [&entry](IXMLDOMNode* media) {
      std::u16string text;
      if (!ReadFilledAttribute(media, u"ID", text)) return false;
      CopyIntoField(entry.mediaId, text);
      if (!ReadFilledAttribute(media, u"FriendlyName", text)) return false;
      const std::size_t mark = text.find(kSpuriousMark);
      if (mark != std::u16string::npos && mark != 0) text.erase(mark, 1);
      CopyIntoField(entry.friendlyName, text);
      if (!ReadFilledAttribute(media, u"Unit", text)) return false;
      entry.isRoll = text == u"Roll" ? 1 : 0;
      entry.isPlainPaper = ReadFilledAttribute(media, u"Material", text) && text == u"PlainPaper" ? 1 : 0;
      return true;
    });
    if (complete) kept.push_back(entry);
  });
  auto* entries = LocalArrayOf(kept);
  if (!entries) {
    caps.mediaPresent = 0;
    return 1;
  }
  ReplaceArray(caps.media, entries);
  caps.mediaCount = static_cast<std::int32_t>(kept.size());
  caps.mediaPresent = kept.empty() ? 0 : 1;
  caps.mediaMarker = -1;
  return 1;
}

int CXMLParser::ReadStandardSizes(QueueCapsInfo& caps) {
  int lists = 0;
  int count = 0;
  if (!GetFieldNumbers_3(lists, u"StandardSizeList") || lists == 0 ||
      !GetFieldNumbers_3(count, u"StandardSizeList/StandardSize")) {
    caps.sizesPresent = 0;
    return 1;
  }
  if (count == 0) {
    caps.sizesPresent = 0;
    caps.sizesCount = 0;
    return 1;
  }
  std::vector<QueueSizeEntry> kept;
  VisitEntriesByPosition(u"StandardSizeList", u"StandardSize", count, [&](IXMLDOMNode* element) {
    QueueSizeEntry entry{};
    const int complete = ReadElement(element, [&entry](IXMLDOMNode* size) {
      std::u16string text;
      if (!ReadFilledAttribute(size, u"Width", text)) return false;
      entry.width = TextToInt(text, 10);
      if (!ReadFilledAttribute(size, u"Height", text)) return false;
      entry.height = TextToInt(text, 10);
      if (!ReadFilledAttribute(size, u"FriendlyName", text)) return false;
      std::fill(std::begin(entry.friendlyName), std::end(entry.friendlyName), u'\0');
      CopyIntoField(entry.friendlyName, text);
      return true;
    });
    if (complete) kept.push_back(entry);
  });
  auto* entries = LocalArrayOf(kept);
  if (!entries) {
    caps.sizesPresent = 0;
    return 1;
  }
  ReplaceArray(caps.sizes, entries);
  caps.sizesCount = static_cast<std::int32_t>(kept.size());
  caps.sizesPresent = kept.empty() ? 0 : 1;
  return 1;
}
