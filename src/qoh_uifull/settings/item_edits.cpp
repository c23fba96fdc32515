#include "settings/item_edits.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace {

constexpr std::u16string_view kClosingStart = u"</";

// A tag the list can stand for: its item's opening and closing tags are the only places where "<" + tag + ">",
// "</" + tag + ">" and the item prefix with the tag can be found in a text of such items.
bool ListableTag(std::u16string_view tag) {
  return tag.find_first_of(u"<>\r") == std::u16string_view::npos && !tag.starts_with(u'/');
}

bool ListableValue(std::u16string_view value) { return value.find_first_of(u"<\r") == std::u16string_view::npos; }

}  // namespace

ItemEdits::~ItemEdits() {
  assert((!Uncommitted() || std::uncaught_exceptions() > exceptionsAtStart_) &&
         "ItemEdits: edits dropped without Commit");
}

bool ItemEdits::Lists(std::u16string_view tag) {
  if (mode_ == Mode::kUnread) {
    mode_ = ReadList() ? Mode::kListed : Mode::kDirect;
    if (mode_ == Mode::kDirect) items_.clear();
  }
  if (mode_ == Mode::kListed && !ListableTag(tag)) HandToStore();
  return mode_ == Mode::kListed;
}

bool ItemEdits::ReadList() {
  items_.clear();
  chains_.clear();
  kept_.clear();
  changed_ = false;
  const std::u16string_view text = store_.GetText();
  const std::u16string_view prefix = CXMLString::kItemPrefix;
  const std::u16string_view itemEnd = CXMLString::kItemEnd;
  // Every item begins with the one carriage return it holds.
  items_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\r')));
  for (std::size_t pos = 0; pos < text.size();) {
    if (text.substr(pos, prefix.size()) != prefix) return false;
    const std::size_t tagStart = pos + prefix.size();
    const std::size_t tagEnd = text.find_first_of(u"<>\r", tagStart);
    if (tagEnd == npos || text[tagEnd] != u'>') return false;
    const std::u16string_view tag = text.substr(tagStart, tagEnd - tagStart);
    if (!ListableTag(tag)) return false;
    const std::size_t valueStart = tagEnd + 1;
    const std::size_t valueEnd = text.find_first_of(u"<\r", valueStart);
    if (valueEnd == npos || text[valueEnd] != u'<') return false;
    std::size_t closing = valueEnd;
    for (const std::u16string_view piece : {kClosingStart, tag, itemEnd}) {
      if (text.substr(closing, piece.size()) != piece) return false;
      closing += piece.size();
    }
    // The tag's text lasts as long as the list: the store's text does not change meanwhile.
    items_.push_back(Item{tag, text.substr(valueStart, valueEnd - valueStart)});
    pos = closing;
  }
  chains_.reserve(items_.size());
  for (std::size_t index = 0; index < items_.size(); ++index) Link(index);
  return true;
}

void ItemEdits::Link(std::size_t index) {
  Chain& chain = chains_[items_[index].tag];
  if (chain.last != npos) items_[chain.last].nextOfTag = index;
  chain.last = index;
  if (chain.firstLive == npos) chain.firstLive = index;
}

void ItemEdits::RemoveFirst(std::u16string_view tag) {
  const auto chain = chains_.find(tag);
  if (chain == chains_.end() || chain->second.firstLive == npos) return;
  Item& item = items_[chain->second.firstLive];
  item.live = false;
  chain->second.firstLive = item.nextOfTag;
  changed_ = true;
}

std::u16string ItemEdits::Composed() const {
  const std::u16string_view prefix = CXMLString::kItemPrefix;
  const std::u16string_view itemEnd = CXMLString::kItemEnd;
  std::size_t size = 0;
  for (const Item& item : items_) {
    if (item.live)
      size += prefix.size() + 2 * item.tag.size() + item.value.size() + 1 + kClosingStart.size() + itemEnd.size();
  }
  std::u16string text;
  text.reserve(size);
  for (const Item& item : items_) {
    if (!item.live) continue;
    text.append(prefix).append(item.tag).append(u">").append(item.value);
    text.append(kClosingStart).append(item.tag).append(itemEnd);
  }
  return text;
}

void ItemEdits::HandToStore() {
  if (Uncommitted()) store_.SetText(Composed());
  items_.clear();
  chains_.clear();
  kept_.clear();
  mode_ = Mode::kDirect;
}

std::u16string_view ItemEdits::Kept(std::u16string text) { return kept_.emplace_back(std::move(text)); }

BOOL ItemEdits::GetValue(std::u16string_view tag, std::u16string& value) {
  if (!Lists(tag)) return store_.GetValue(tag, value);
  value.clear();
  const auto chain = chains_.find(tag);
  if (chain == chains_.end() || chain->second.firstLive == npos) return FALSE;
  value.assign(items_[chain->second.firstLive].value);
  CXMLString::UnescapeEntities(value);
  CXMLString::UnescapeBackslashes(value);
  return TRUE;
}

void ItemEdits::DeleteItem(std::u16string_view tag) {
  if (!Lists(tag)) {
    store_.DeleteItem(tag);
    return;
  }
  RemoveFirst(tag);
}

BOOL ItemEdits::SetItem(std::u16string_view tag, std::u16string_view value) {
  if (!Lists(tag)) return store_.SetItem(tag, value);
  if (value.empty()) return FALSE;
  RemoveFirst(tag);
  std::u16string escaped(value);
  CXMLString::EscapeEntities(escaped);
  CXMLString::EscapeBackslashes(escaped);
  // The map's key is a lasting text of the tag when it has one.
  const auto chain = chains_.find(tag);
  const std::u16string_view keptTag = chain != chains_.end() ? chain->first : Kept(std::u16string(tag));
  items_.push_back(Item{keptTag, Kept(std::move(escaped))});
  Link(items_.size() - 1);
  changed_ = true;
  return TRUE;
}

BOOL ItemEdits::ReplaceValue(std::u16string_view tag, std::u16string_view newValue) {
  if (Lists(tag) && !ListableValue(newValue)) HandToStore();
  if (mode_ != Mode::kListed) return store_.ReplaceValue(tag, newValue);
  const auto chain = chains_.find(tag);
  if (chain == chains_.end() || chain->second.firstLive == npos) return FALSE;
  items_[chain->second.firstLive].value = Kept(std::u16string(newValue));
  changed_ = true;
  return TRUE;
}

void ItemEdits::Commit() {
  if (mode_ == Mode::kListed && !changed_) return;
  if (mode_ == Mode::kListed) store_.SetText(Composed());
  items_.clear();
  chains_.clear();
  kept_.clear();
  mode_ = Mode::kUnread;
}
