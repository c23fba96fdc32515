/*
 * Converts a custom size between CustomSizeEntry, which holds its name as a string, and
 * CustomSizeRecord, which holds a fixed kCustomSizeNameChars array, copying both lengths, both
 * widths and the flag word in each direction.
 */
#include "profiles/custom_size_entry.h"

#include <algorithm>
#include <new>

CustomSizeRecord ToCustomSizeRecord(const CustomSizeEntry& entry) {
  CustomSizeRecord record{};
  // A longer name is cut to the array's size. Because the record starts zeroed, a shorter name
  // ends in zeros, and a name of exactly full length has no terminator, which RecordName handles
  // by stopping at the array's end.
  std::copy_n(entry.name.data(), std::min(entry.name.size(), kCustomSizeNameChars), record.name);
  record.length = entry.length;
  record.width = entry.width;
  record.lengthInch = entry.lengthInch;
  record.widthInch = entry.widthInch;
  record.flagWord = entry.flagWord;
  return record;
}

std::u16string RecordName(const CustomSizeRecord& record) {
  const char16_t* end = std::find(record.name, record.name + kCustomSizeNameChars, u'\0');
  return std::u16string(record.name, end);
}

CustomSizeEntry FromCustomSizeRecord(const CustomSizeRecord& record) {
  CustomSizeEntry entry;
  entry.name = RecordName(record);
  entry.length = record.length;
  entry.width = record.width;
  entry.lengthInch = record.lengthInch;
  entry.widthInch = record.widthInch;
  entry.flagWord = record.flagWord;
  return entry;
}

std::unique_ptr<CustomSizeRecord> MakeCustomSizeRecord(const CustomSizeEntry& entry) {
  // Null when there is no memory: the caller leaves the entry out.
  return std::unique_ptr<CustomSizeRecord>(new (std::nothrow) CustomSizeRecord(ToCustomSizeRecord(entry)));
}

// Resets all kCustomSizeCapacity entries in place; it does not free the array.
void DestroyCustomSizeArray(CustomSizeEntry* entries) {
  if (!entries) return;
  for (int i = 0; i < kCustomSizeCapacity; ++i) entries[i] = CustomSizeEntry{};
}
