#include "settings/item_positions.h"

#include "settings/text_search.h"
#include "settings/xml_string.h"

namespace {

// Field ids and other tags are short; a longer one is searched for, so that the keys stay small whatever the
// text holds.
constexpr std::size_t kLongestKeptTag = 256;

std::size_t LowestBit(std::size_t index) { return index & (~index + 1); }

}  // namespace

bool ItemPositions::Kept(std::u16string_view tag) {
  return tag.size() <= kLongestKeptTag && tag.find_first_of(u">\r") == std::u16string_view::npos;
}

void ItemPositions::Reset() {
  positions_.clear();
  erased_.assign(1, 0);
  erasedTotal_ = 0;
  openings_.clear();
  read_ = 0;
}

void ItemPositions::CatchUp(std::u16string_view text) {
  const std::u16string_view prefix = CXMLString::kItemPrefix;
  // What was read was followed by an item prefix or nothing, so no prefix begins before it and ends after.
  const std::size_t from = read_;
  read_ = text.size();
  // The first ">" after the last prefix's tag start: later prefixes before it share it, so each ">" is
  // searched for once.
  std::size_t tagEnd = 0;
  for (std::size_t hit = FindText(text, prefix, from); hit != npos; hit = FindText(text, prefix, hit + 1)) {
    const std::size_t tagStart = hit + prefix.size();
    if (tagEnd < tagStart) tagEnd = text.find(u'>', tagStart);
    // Without a ">" no later prefix opens a kept tag: the next item written brings a carriage return first.
    if (tagEnd == npos) return;
    const std::u16string_view tag = text.substr(tagStart, tagEnd - tagStart);
    if (!Kept(tag)) continue;
    openings_[std::u16string(tag)].push_back(positions_.size());
    AddEntry(hit);
  }
}

std::size_t ItemPositions::FirstOpening(std::u16string_view tag) const {
  const auto found = openings_.find(std::u16string(tag));
  if (found == openings_.end() || found->second.empty()) return npos;
  const std::size_t entry = found->second.front();
  return positions_[entry] - ErasedBefore(entry);
}

void ItemPositions::FirstItemErased(std::u16string_view tag, std::size_t end) {
  const auto found = openings_.find(std::u16string(tag));
  const std::size_t entry = found->second.front();
  const std::size_t removed = end - (positions_[entry] - ErasedBefore(entry));
  // The tag's list stays, though it may be empty: a replaced item is written again at once.
  found->second.erase(found->second.begin());
  for (std::size_t index = entry + 1; index < erased_.size(); index += LowestBit(index)) erased_[index] += removed;
  erasedTotal_ += removed;
  read_ -= removed;
}

void ItemPositions::AddEntry(std::size_t position) {
  // Every erase so far was before the new entry.
  positions_.push_back(position + erasedTotal_);
  // The new tree node sums what was erased after the entries (index - its lowest bit, index]; nothing yet
  // after its own.
  const std::size_t index = erased_.size();
  erased_.push_back(ErasedBefore(index - 1) - ErasedBefore(index - LowestBit(index)));
}

std::size_t ItemPositions::ErasedBefore(std::size_t entry) const {
  std::size_t sum = 0;
  for (std::size_t index = entry; index > 0; index -= LowestBit(index)) sum += erased_[index];
  return sum;
}
