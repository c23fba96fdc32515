/*
 * Maps language indexes to list items and back through the mask's set bits, rebuilding the offered
 * list on every call. With mask bits 1 and 3 and language 2, the loop counts index 1 and stops at
 * 3, giving item 0.
 */
#include "sheet/user_preferences_language.h"

#include "entry/language_table.h"

std::vector<std::int32_t> OfferedLanguages(std::int32_t mask) {
  std::vector<std::int32_t> offered;
  for (std::int32_t index = 0; index < kLanguageCount; ++index) {
    if ((static_cast<std::uint32_t>(mask) >> index) & 1U) offered.push_back(index);
  }
  return offered;
}

int LanguageItemFor(std::int32_t mask, std::int32_t language) {
  int item = -1;
  for (const std::int32_t offered : OfferedLanguages(mask)) {
    if (offered > language) break;
    ++item;
  }
  return item;
}

std::int32_t LanguageOfItem(std::int32_t mask, int item) {
  const std::vector<std::int32_t> offered = OfferedLanguages(mask);
  if (item < 0 || static_cast<std::size_t>(item) >= offered.size()) return static_cast<std::int32_t>(offered.size());
  return offered[static_cast<std::size_t>(item)];
}
