#pragma once
// The paper list with turned copies. A printer that can also print a paper turned (up to a rotation limit
// on the paper's length, from the driver) offers each such paper twice: as listed, with the listed bit on
// its id and " (Portrait)" after its name, and right after it turned, with the turned bit instead, width and
// length swapped and " (Landscape)" after its name. Longer papers keep one entry, as listed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/devmode.h"

namespace jiv_gdi {

// Each paper name has a slot of 64 wide characters, its terminator included.
inline constexpr std::size_t kPaperNameSlot = 64;

struct PaperRotation {
  std::int32_t limit = 0;             // tenths of a millimetre: a paper at most this long is also turned
  std::uint16_t listed_bit = 1024;    // on every id as listed
  std::uint16_t turned_bit = 2048;    // on the id of a turned copy
};

struct PaperSize {
  std::int32_t width = 0;   // tenths of a millimetre
  std::int32_t length = 0;
  friend bool operator==(const PaperSize&, const PaperSize&) = default;
};

// The name in slot `index` of names in slots of kPaperNameSlot characters.
std::u16string_view PaperNameInSlot(const std::vector<char16_t>& names, std::size_t index);

// How many papers are too long to be turned.
std::size_t TooLongCount(const std::vector<PaperSize>& sizes, const PaperRotation& rotation);

// The three lists with turned copies; `sizes` gives each listed paper's length.
std::vector<std::uint16_t> AddRotatedIds(const std::vector<std::uint16_t>& ids, const std::vector<PaperSize>& sizes,
                                         const PaperRotation& rotation);
std::vector<PaperSize> AddRotatedSizes(const std::vector<PaperSize>& sizes, const PaperRotation& rotation);
// Names in slots of kPaperNameSlot characters, in and out. A name too long for its suffix is cut so that
// name, suffix and terminator fit the slot.
std::vector<char16_t> AddRotatedNames(const std::vector<char16_t>& names, const std::vector<PaperSize>& sizes,
                                      const PaperRotation& rotation);

// The paper id of the extended list that a DEVMODE selects while papers are turned: an id that already
// carries a rotation bit stays; otherwise the turned copy for a landscape DEVMODE whose paper length is within
// the limit, else the paper as listed.
std::uint16_t PaperIdFromDevmode(const DEVMODEW& devmode, const PaperRotation& rotation);

}  // namespace jiv_gdi
