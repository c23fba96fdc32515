#pragma once
// Paper names laid out as the driver's paper lists hold them, for the tests of those lists.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "papers/rotated_papers.h"

namespace jiv_gdi {

// `names` in slots of kPaperNameSlot characters, each padded with NULs.
inline std::vector<char16_t> Slots(const std::vector<std::u16string>& names) {
  std::vector<char16_t> slots(names.size() * kPaperNameSlot, u'\0');
  for (std::size_t i = 0; i < names.size(); ++i)
    std::copy(names[i].begin(), names[i].end(), slots.begin() + static_cast<std::ptrdiff_t>(i * kPaperNameSlot));
  return slots;
}

}  // namespace jiv_gdi
