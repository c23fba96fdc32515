#pragma once
// Paper units by paper name. The printer's private capability 20480 answers one value per listed paper;
// the values 2 and 100 are papers measured in millimetres (answered 0), every other value one in inches
// (answered 4). At most the first kMaxPaperUnits papers are known.

#include <cstdint>
#include <string_view>
#include <vector>

namespace jiv_gdi {

inline constexpr std::size_t kMaxPaperUnits = 100;

// The units of the first listed paper (names in slots of kPaperNameSlot characters) whose name occurs in
// `text`; 4 when none does.
int PaperUnitsFromName(std::u16string_view text, const std::vector<char16_t>& listed_names,
                       const std::vector<std::int32_t>& units);

}  // namespace jiv_gdi
