/*
 * Builds the turned-copy lists from the printer's listed ids, sizes and name slots through one
 * walk, Expand, so the three lists stay in step. It also maps a DEVMODE to an id of that list.
 * Turns is the single test of whether a paper gets a copy.
 */
#include "papers/rotated_papers.h"

#include <algorithm>
#include <string_view>

namespace jiv_gdi {

namespace {

// Inclusive: with limit 9144 a length of 9144 turns and 9145 does not.
bool Turns(const PaperSize& size, const PaperRotation& rotation) { return size.length <= rotation.limit; }

// Walks the papers, writing each listed entry and, right after it, its turned copy where the paper turns.
template <class Entry, class Listed, class Turned>
std::vector<Entry> Expand(std::size_t count, const std::vector<PaperSize>& sizes, const PaperRotation& rotation,
                          Listed listed, Turned turned) {
  std::vector<Entry> out;
  out.reserve(2 * count);
  for (std::size_t i = 0; i < count; ++i) {
    out.push_back(listed(i));
    // A paper with no size entry gets no turned copy.
    if (i < sizes.size() && Turns(sizes[i], rotation)) out.push_back(turned(i));
  }
  return out;
}

std::u16string WithSuffix(std::u16string_view name, std::u16string_view suffix) {
  // " (Landscape)" has 12 characters, so at most 51 of the name remain, and a 60-character name
  // comes out as 63.
  const std::size_t room = kPaperNameSlot - 1 - suffix.size();
  return std::u16string(name.substr(0, room)) + std::u16string(suffix);
}

}  // namespace

std::u16string_view PaperNameInSlot(const std::vector<char16_t>& names, std::size_t index) {
  const char16_t* slot = names.data() + index * kPaperNameSlot;
  // A slot without a terminator gives all 64 characters; index must be below names.size() /
  // kPaperNameSlot.
  return std::u16string_view(slot, static_cast<std::size_t>(std::find(slot, slot + kPaperNameSlot, u'\0') - slot));
}

std::size_t TooLongCount(const std::vector<PaperSize>& sizes, const PaperRotation& rotation) {
  return static_cast<std::size_t>(
      std::count_if(sizes.begin(), sizes.end(), [&](const PaperSize& s) { return !Turns(s, rotation); }));
}

std::vector<std::uint16_t> AddRotatedIds(const std::vector<std::uint16_t>& ids, const std::vector<PaperSize>& sizes,
                                         const PaperRotation& rotation) {
  // Id 9 becomes 1033 as listed and 2057 turned; the turned copy clears the listed bit.
  return Expand<std::uint16_t>(
      ids.size(), sizes, rotation,
      [&](std::size_t i) { return static_cast<std::uint16_t>(ids[i] | rotation.listed_bit); },
      [&](std::size_t i) { return static_cast<std::uint16_t>((ids[i] | rotation.turned_bit) & ~rotation.listed_bit); });
}

std::vector<PaperSize> AddRotatedSizes(const std::vector<PaperSize>& sizes, const PaperRotation& rotation) {
  // {2100, 2970} is followed by its turned copy {2970, 2100}.
  return Expand<PaperSize>(
      sizes.size(), sizes, rotation, [&](std::size_t i) { return sizes[i]; },
      [&](std::size_t i) { return PaperSize{sizes[i].length, sizes[i].width}; });
}

std::vector<char16_t> AddRotatedNames(const std::vector<char16_t>& names, const std::vector<PaperSize>& sizes,
                                      const PaperRotation& rotation) {
  const auto named = Expand<std::u16string>(
      names.size() / kPaperNameSlot, sizes, rotation,
      [&](std::size_t i) { return WithSuffix(PaperNameInSlot(names, i), u" (Portrait)"); },
      [&](std::size_t i) { return WithSuffix(PaperNameInSlot(names, i), u" (Landscape)"); });
  // Zero-filled, so every name, at most 63 characters after WithSuffix, stays terminated in its
  // slot.
  std::vector<char16_t> slots(named.size() * kPaperNameSlot, u'\0');
  for (std::size_t i = 0; i < named.size(); ++i)
    std::copy(named[i].begin(), named[i].end(), slots.begin() + static_cast<std::ptrdiff_t>(i * kPaperNameSlot));
  return slots;
}

std::uint16_t PaperIdFromDevmode(const DEVMODEW& devmode, const PaperRotation& rotation) {
  const auto id = static_cast<std::uint16_t>(devmode.dmPaperSize);
  // With bit 1024, an id such as 2057 already counts as carrying a bit and comes back unchanged.
  if (id >= rotation.listed_bit) return id;
  // An unset length of 0 never selects the turned copy; paper 300 in landscape gives 2348 at
  // length 9144 and 1324 at 9145.
  const bool turned = devmode.dmOrientation == DMORIENT_LANDSCAPE && devmode.dmPaperLength >= 1 &&
                      devmode.dmPaperLength <= rotation.limit;
  return static_cast<std::uint16_t>(id | (turned ? rotation.turned_bit : rotation.listed_bit));
}

}  // namespace jiv_gdi
