#pragma once
// The User preferences page's language list: one item per language the printer offers (bit i of the
// description's `DefMask` offers language index i), in index order.

#include <cstdint>
#include <vector>

// The offered language indexes, in item order; only indexes of the language table count.
std::vector<std::int32_t> OfferedLanguages(std::int32_t mask);

// The item that shows `language`: its own when offered, else that of the nearest lower offered language;
// -1 when none lies at or below it.
int LanguageItemFor(std::int32_t mask, std::int32_t language);

// The language index of item `item`; an item beyond the offered languages maps to their number.
std::int32_t LanguageOfItem(std::int32_t mask, int item);
