/*
 * Searches the listed names in order and returns the units of the first one found inside the text,
 * so a shorter name wins over a later name that contains it; papers past the shortest list count
 * as inches.
 */
#include "papers/paper_units.h"

#include <algorithm>

#include "papers/rotated_papers.h"

namespace jiv_gdi {

namespace {
constexpr int kMillimetres = 0;
constexpr int kInches = 4;
}  // namespace

int PaperUnitsFromName(std::u16string_view text, const std::vector<char16_t>& listed_names,
                       const std::vector<std::int32_t>& units) {
  const std::size_t papers = std::min({listed_names.size() / kPaperNameSlot, units.size(), kMaxPaperUnits});
  for (std::size_t i = 0; i < papers; ++i) {
    const std::u16string_view name = PaperNameInSlot(listed_names, i);
    // An empty name would match every text.
    if (name.empty() || text.find(name) == std::u16string_view::npos) continue;
    return units[i] == 2 || units[i] == 100 ? kMillimetres : kInches;
  }
  return kInches;
}

}  // namespace jiv_gdi
