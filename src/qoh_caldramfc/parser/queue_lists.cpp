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
constexpr FailureLines kListEntriesLines = {"CXMLParser::ListEntriesByPosition: Exception with error: %s",
                                            "CXMLParser::ListEntriesByPosition: Exception with error: %d"};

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

// The entry at a position, or null past the entries.
IXMLDOMNode* EntryAt(const std::vector<IXMLDOMNodePtr>& entries, int position) {
  const auto at = static_cast<std::size_t>(position);
  return at < entries.size() ? entries[at].GetInterfacePtr() : nullptr;
}

}  // namespace

int CXMLParser::ReadElement(IXMLDOMNode* element, const std::function<bool(IXMLDOMNode*)>& read) {
  return GuardedQuery(kElementLines, 0, [&] { return element && read(element) ? 1 : 0; });
}

int CXMLParser::ListEntriesByPosition(const std::u16string& list, const std::u16string& entry,
                                      std::vector<IXMLDOMNodePtr>& entries) {
  entries.clear();
  return GuardedQuery(kListEntriesLines, 0, [&] {
    const IXMLDOMElementPtr root = Root();
    if (!root) return 0;
    const _bstr_t children((u"./" + entry).c_str());
    dom_reading::AnyOf(root->selectNodes(dom_reading::Anywhere(list)), [&](IXMLDOMNode* listElement) {
      const IXMLDOMNodeListPtr found = listElement->selectNodes(children);
      for (long position = static_cast<long>(entries.size()); position < found->Getlength(); ++position) {
        entries.emplace_back(found->Getitem(position));
      }
      return false;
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
  // One selection serves every position (a query per position would scan the document each time).
  std::vector<IXMLDOMNodePtr> byPosition;
  ListEntriesByPosition(u"MediaList", u"Media", byPosition);
  // Only complete elements take room, so that a document of many empty ones costs no more than it holds.
  std::vector<QueueMediaEntry> kept;
  for (int i = 0; i < count; ++i) {
    // Each kept element fills the next entry; a skipped one leaves no gap.
    QueueMediaEntry entry{};
    const int complete = ReadElement(EntryAt(byPosition, i), [&entry](IXMLDOMNode* media) {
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
  }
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
  std::vector<IXMLDOMNodePtr> byPosition;
  ListEntriesByPosition(u"StandardSizeList", u"StandardSize", byPosition);
  std::vector<QueueSizeEntry> kept;
  for (int i = 0; i < count; ++i) {
    QueueSizeEntry entry{};
    const int complete = ReadElement(EntryAt(byPosition, i), [&entry](IXMLDOMNode* size) {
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
  }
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
