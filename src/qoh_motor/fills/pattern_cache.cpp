// Raster fill patterns defined on the plotter: eight "RF" slots, most recently used first, so that the
// least recently used slot is redefined when a new pattern needs one.

#include <algorithm>

#include "fills/fills.h"

void ResetPatternCache(PDEV* pdev) {
  for (int i = 0; i < kPatternCacheSlots; ++i) {
    pdev->PatternCache[i].Slot = static_cast<std::uint16_t>(kPatternCacheSlots - i);
    pdev->PatternCache[i].PatternId = 0;
  }
}

int LookupPatternCache(PDEV* pdev, std::uint16_t pattern_id) {
  PatternCacheEntry* const first = pdev->PatternCache;
  PatternCacheEntry* const end = first + kPatternCacheSlots;
  PatternCacheEntry* hit =
      std::find_if(first, end, [&](const PatternCacheEntry& e) { return e.PatternId == pattern_id; });
  if (hit != end) {
    std::rotate(first, hit, hit + 1);
    return first->Slot;
  }
  std::rotate(first, end - 1, end);
  first->PatternId = pattern_id;
  return -first->Slot;
}
