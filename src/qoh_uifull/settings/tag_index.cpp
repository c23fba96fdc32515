#include "settings/tag_index.h"

#include <bit>
#include <cstring>
#include <string>

#include "settings/text_search.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t npos = std::u16string_view::npos;
constexpr std::size_t kMinimumSlots = 16;

std::uint64_t Mix(std::uint64_t hash, std::uint64_t chunk) {
  hash = (hash ^ chunk) * 0xFF51AFD7ED558CCDu;
  return hash ^ (hash >> 32);
}

std::uint64_t FourUnits(const char16_t* units) {
  std::uint64_t chunk;
  std::memcpy(&chunk, units, sizeof chunk);
  return chunk;
}

// Four code units at a time, the last four overlapping the ones before; names are short, so this costs
// a few steps per tag. Opening and closing tags of one name hash apart.
inline std::uint32_t NameHash(bool closing, const char16_t* name, std::size_t length) {
  std::uint64_t hash = (closing ? 0x9E3779B97F4A7C15u : 0xD6E8FEB86659FD93u) ^ length;
  if (length >= 4) {
    for (std::size_t i = 0; i + 4 < length; i += 4) hash = Mix(hash, FourUnits(name + i));
    hash = Mix(hash, FourUnits(name + length - 4));
  } else {
    std::uint64_t chunk = 0;
    for (std::size_t i = 0; i < length; ++i) chunk |= std::uint64_t{name[i]} << (16 * i);
    hash = Mix(hash, chunk);
  }
  return static_cast<std::uint32_t>(hash);
}

bool HasBracket(std::u16string_view name) { return name.find_first_of(u"<>") != npos; }

// The index never holds a name with a bracket: such a tag is searched for in the text.
std::size_t SearchTag(std::u16string_view text, bool closing, std::u16string_view name) {
  std::u16string tag(closing ? u"</" : u"<");
  tag.append(name).append(u">");
  return FindText(text, tag);
}

// Calls visit(position) for every "<" and ">" of the text, in order.
template <class Visit>
void ForEachBracket(std::u16string_view text, Visit&& visit) {
  std::size_t at = 0;
#if defined(__SSE2__)
  const __m128i less = _mm_set1_epi16(static_cast<short>(u'<'));
  const __m128i greater = _mm_set1_epi16(static_cast<short>(u'>'));
  for (; at + 8 <= text.size(); at += 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    // Two mask bits per code unit.
    auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(units, less), _mm_cmpeq_epi16(units, greater))));
    while (mask != 0) {
      const auto bit = static_cast<unsigned>(__builtin_ctz(mask));
      visit(at + bit / 2);
      mask &= ~(3u << bit);
    }
  }
#endif
  for (; at < text.size(); ++at) {
    if (text[at] == u'<' || text[at] == u'>') visit(at);
  }
}

}  // namespace

TagIndex::TagIndex(std::u16string_view text) : text_(text) {
  if (text.size() >= kEmpty) {
    searchOnly_ = true;
    return;
  }
  // Definitions hold about one tag in ten code units; the table grows when the text holds more.
  slots_.assign(std::bit_ceil(text.size() / 8 + kMinimumSlots), Slot{kEmpty, 0});
  // A "<" opens a candidate name; the next bracket ends it: ">" makes it a tag, another "<" drops it.
  std::size_t open = npos;
  ForEachBracket(text, [&](std::size_t at) {
    if (text[at] == u'<') {
      open = at;
    } else if (open != npos) {
      Add(open, at);
      open = npos;
    }
  });
}

void TagIndex::Add(std::size_t tagStart, std::size_t tagEnd) {
  // Three quarters full at most: a larger table would cost more in fresh memory than in probes.
  if ((used_ + 1) * 4 > slots_.size() * 3) Grow();
  const bool closing = tagEnd > tagStart + 1 && text_[tagStart + 1] == u'/';
  const std::size_t nameStart = tagStart + (closing ? 2 : 1);
  const std::u16string_view name = text_.substr(nameStart, tagEnd - nameStart);
  const std::uint32_t hash = NameHash(closing, name.data(), name.size());
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.tagStart == kEmpty) {
      slot = {static_cast<std::uint32_t>(tagStart), hash};
      ++used_;
      return;
    }
    if (slot.hash == hash && Names(slot, closing, name)) return;  // an earlier occurrence
  }
}

void TagIndex::Grow() {
  std::vector<Slot> old(slots_.size() * 2, Slot{kEmpty, 0});
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  // Every tag is there once, so each slot only needs a free place.
  for (const Slot& slot : old) {
    if (slot.tagStart == kEmpty) continue;
    std::size_t i = slot.hash & mask;
    while (slots_[i].tagStart != kEmpty) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

bool TagIndex::Names(const Slot& slot, bool closing, std::u16string_view name) const {
  // Names in the table hold no bracket and end at a ">", so a match of the name and the ">" is exact.
  const std::size_t nameStart = slot.tagStart + (closing ? 2 : 1);
  const bool slotClosing = text_[slot.tagStart + 1] == u'/';
  return slotClosing == closing && text_.size() > nameStart + name.size() &&
         text_.substr(nameStart, name.size()) == name && text_[nameStart + name.size()] == u'>';
}

std::size_t TagIndex::Find(bool closing, std::u16string_view name) const {
  if (searchOnly_ || HasBracket(name)) return SearchTag(text_, closing, name);
  const std::uint32_t hash = NameHash(closing, name.data(), name.size());
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.tagStart == kEmpty) return npos;
    if (slot.hash == hash && Names(slot, closing, name)) return slot.tagStart;
  }
}

std::size_t TagIndex::FindOpening(std::u16string_view name) const {
  // "<" + "/x" + ">" is the closing tag of x.
  if (!name.empty() && name.front() == u'/') return Find(true, name.substr(1));
  return Find(false, name);
}

std::size_t TagIndex::FindClosing(std::u16string_view name) const { return Find(true, name); }
