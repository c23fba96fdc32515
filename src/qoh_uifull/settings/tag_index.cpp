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

// An odd constant with well-spread bits: every step of the name hash multiplies by it.
constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;

std::uint64_t FourUnits(const char16_t* units) {
  std::uint64_t chunk;
  std::memcpy(&chunk, units, sizeof chunk);
  return chunk;
}

// The units of a name shorter than four, zero above them. Where four units can be read (the text goes
// on past the name) one read and a mask replace the loop.
std::uint64_t ShortNameChunk(const char16_t* name, std::size_t length, const char16_t* readableEnd) {
  if (readableEnd - name >= 4) return FourUnits(name) & ((std::uint64_t{1} << (16 * length)) - 1);
  std::uint64_t chunk = 0;
  for (std::size_t i = 0; i < length; ++i) chunk |= std::uint64_t{name[i]} << (16 * i);
  return chunk;
}

// Four code units at a time, the last four overlapping the ones before; names are short, so this costs
// a few steps per tag. A product's top bits depend on every bit of what was multiplied, so the hash is the
// top half of the last product, and slots are picked by its top bits. Opening and closing tags of one name
// hash apart. Units up to readableEnd may be read past the name.
inline std::uint32_t NameHash(bool closing, const char16_t* name, std::size_t length, const char16_t* readableEnd) {
  std::uint64_t hash = (closing ? 0xD6E8FEB86659FD93u : 0xC4CEB9FE1A85EC53u) ^ length;
  if (length >= 4) {
    for (std::size_t i = 0; i + 4 < length; i += 4) hash = (hash + FourUnits(name + i)) * kMultiplier;
    hash = (hash + FourUnits(name + length - 4)) * kMultiplier;
  } else {
    hash = (hash + ShortNameChunk(name, length, readableEnd)) * kMultiplier;
  }
  return static_cast<std::uint32_t>(hash >> 32);
}

// The first slot of a hash in a table of 2^(32 - shift) slots.
inline std::size_t FirstSlot(std::uint32_t hash, unsigned shift) { return hash >> shift; }

// The shift that picks a slot of a table of `slots` slots (a power of two) from a hash's top bits.
unsigned SlotShift(std::size_t slots) { return 32u - static_cast<unsigned>(std::countr_zero(slots)); }

bool HasBracket(std::u16string_view name) { return name.find_first_of(u"<>") != npos; }

// The index never holds a name with a bracket: such a tag is searched for in the text.
std::size_t SearchTag(std::u16string_view text, bool closing, std::u16string_view name) {
  std::u16string tag(closing ? u"</" : u"<");
  tag.append(name).append(u">");
  return FindText(text, tag);
}

}  // namespace

// Hashes and enters the tag whose "<" is at tagStart and whose ">" is at tagEnd. Kept inline in the scan,
// on the scan's own copy of the table: it runs for every tag of the text.
[[gnu::always_inline]] inline void TagIndex::Add(Table& table, std::size_t tagStart, std::size_t tagEnd) {
  // Three quarters full at most: a larger table would cost more in fresh memory than in probes.
  if (table.used >= table.growAt) table = Grow(table.used);
  const char16_t* units = text_.data();
  // The unit after "<" is ">" at the least, so it can always be read.
  const bool closing = units[tagStart + 1] == u'/';
  const std::size_t nameStart = tagStart + 1 + (closing ? 1 : 0);
  const std::size_t length = tagEnd - nameStart;
  const std::uint32_t hash = NameHash(closing, units + nameStart, length, units + text_.size());
  for (std::size_t i = FirstSlot(hash, table.shift);; i = (i + 1) & table.mask) {
    Slot& slot = table.slots[i];
    if (slot.tagStart == kEmpty) {
      slot = {static_cast<std::uint32_t>(tagStart), hash};
      ++table.used;
      return;
    }
    // An earlier occurrence of the same tag keeps its place.
    if (slot.hash == hash && Names(slot, closing, {units + nameStart, length})) return;
  }
}

TagIndex::TagIndex(std::u16string_view text) : text_(text) {
  if (text.size() >= kEmpty) {
    searchOnly_ = true;
    return;
  }
  // Definitions hold about one tag in ten code units; the table grows when the text holds more.
  slots_.assign(std::bit_ceil(text.size() / 8 + kMinimumSlots), Slot{kEmpty, 0});
  Table table{slots_.data(), slots_.size() - 1, SlotShift(slots_.size()), 0, slots_.size() / 4 * 3};
  // A "<" opens a candidate name; the next bracket ends it: ">" makes it a tag, another "<" drops it.
  std::size_t open = npos;
  const char16_t* units = text.data();
  std::size_t at = 0;
#if defined(__SSE2__)
  const __m128i less = _mm_set1_epi16(static_cast<short>(u'<'));
  const __m128i greater = _mm_set1_epi16(static_cast<short>(u'>'));
  // Sixteen units a step, two mask bits each; most steps meet one tag or none.
  for (; at + 16 <= text.size(); at += 16) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at + 8));
    const std::uint32_t lessMask =
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(low, less))) |
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(high, less))) << 16;
    const std::uint32_t greaterMask =
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(low, greater))) |
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(high, greater))) << 16;
    // One bit per bracket is enough.
    std::uint32_t mask = (lessMask | greaterMask) & 0x55555555u;
    while (mask != 0) {
      const auto bit = static_cast<unsigned>(__builtin_ctz(mask));
      const std::size_t bracket = at + bit / 2;
      if ((lessMask >> bit & 1u) != 0) {
        open = bracket;
      } else if (open != npos) {
        Add(table, open, bracket);
        open = npos;
      }
      mask &= mask - 1;
    }
  }
#endif
  for (; at < text.size(); ++at) {
    if (units[at] == u'<') {
      open = at;
    } else if (units[at] == u'>' && open != npos) {
      Add(table, open, at);
      open = npos;
    }
  }
}

TagIndex::Table TagIndex::Grow(std::size_t used) {
  std::vector<Slot> old(slots_.size() * 2, Slot{kEmpty, 0});
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  const unsigned shift = SlotShift(slots_.size());
  // Every tag is there once, so each slot only needs a free place.
  for (const Slot& slot : old) {
    if (slot.tagStart == kEmpty) continue;
    std::size_t i = FirstSlot(slot.hash, shift);
    while (slots_[i].tagStart != kEmpty) i = (i + 1) & mask;
    slots_[i] = slot;
  }
  return {slots_.data(), mask, shift, used, slots_.size() / 4 * 3};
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
  const std::uint32_t hash = NameHash(closing, name.data(), name.size(), name.data() + name.size());
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = FirstSlot(hash, SlotShift(slots_.size()));; i = (i + 1) & mask) {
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
