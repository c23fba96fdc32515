#pragma once
// The standard page sizes the driver knows: a table of 33 sizes that definition files name by key, and
// the list of 23 sizes that stands in for a definition without one.

#include <cstdint>
#include <optional>
#include <span>

#include "sheet/page_size_entry.h"

struct StandardPageSize {
  const char16_t* name;
  std::int32_t width;  // thousandths of a millimetre
  std::int32_t length;
  std::uint16_t series;
  std::int32_t key;
};

// The table in its stored order (the keys are not in order).
std::span<const StandardPageSize> StandardPageSizeTable();
// The first row with the key; nothing for a key no row has.
std::optional<StandardPageSize> FindStandardPageSize(std::int32_t key);
// The stand-in list: its entries carry the prefix "Jiv ".
std::span<const PageSizeEntry> DefaultStandardPageSizes();

inline constexpr char16_t kPageNamePrefix[] = u"Jiv ";
