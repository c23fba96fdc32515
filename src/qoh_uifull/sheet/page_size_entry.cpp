/*
 * Builds page-size entries with a fixed 32-character name field and reads names back out of them.
 */
#include "sheet/page_size_entry.h"

PageSizeEntry MakePageSizeEntry(std::u16string_view name, std::int32_t width, std::int32_t length,
                                std::uint16_t series) {
  PageSizeEntry entry{};
  // A 40-character name keeps its first 31 characters; the zeroed entry leaves the last slot as
  // the terminator.
  const std::size_t kept = name.size() < kPageSizeNameChars - 1 ? name.size() : kPageSizeNameChars - 1;
  name.copy(entry.name, kept);
  entry.width = width;
  entry.length = length;
  entry.series = series;
  return entry;
}

std::u16string_view PageSizeName(const PageSizeEntry& entry) {
  std::size_t length = 0;
  while (length < kPageSizeNameChars && entry.name[length] != u'\0') ++length;
  return {entry.name, length};
}
