#pragma once
// A custom paper size as the custom-size dialogs and the settings store hold it in memory, and its 84-byte
// stored form, which is also what the Custom size dialog's tree keeps per entry and the first part of an
// imported size. Callers keep entries in arrays of kCustomSizeCapacity.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

inline constexpr int kCustomSizeCapacity = 100;
inline constexpr std::size_t kCustomSizeNameChars = 32;  // the most a stored name keeps
// The units a size can have been entered in, as its `flagWord` says.
inline constexpr std::int32_t kEnteredInMillimetres = 0;
inline constexpr std::int32_t kEnteredInInches = 1;

struct CustomSizeEntry {
  std::u16string name;
  std::int32_t length = 0;      // tenths of a millimetre, times the reader's scale
  std::int32_t width = 0;
  std::int32_t lengthInch = 0;  // hundredths of an inch
  std::int32_t widthInch = 0;
  std::int32_t flagWord = 0;    // the unit the size was entered in: 0 millimetres, 1 inches; carried unchanged
  std::int32_t reserved = 0;    // not touched by the settings store
};

// One stored custom size, little-endian.
struct CustomSizeRecord {
  char16_t name[kCustomSizeNameChars];  // zero-padded; no terminator for a name of 32 characters
  std::int32_t length;
  std::int32_t width;
  std::int32_t lengthInch;
  std::int32_t widthInch;
  std::int32_t flagWord;
};
static_assert(offsetof(CustomSizeRecord, name) == 0);
static_assert(offsetof(CustomSizeRecord, length) == 64);
static_assert(offsetof(CustomSizeRecord, width) == 68);
static_assert(offsetof(CustomSizeRecord, lengthInch) == 72);
static_assert(offsetof(CustomSizeRecord, widthInch) == 76);
static_assert(offsetof(CustomSizeRecord, flagWord) == 80);
static_assert(sizeof(CustomSizeRecord) == 84);

// The entry's record: its name cut to 32 characters and zero-padded, then the five numbers.
CustomSizeRecord ToCustomSizeRecord(const CustomSizeEntry& entry);
// The record's entry: the name up to its first zero unit (at most 32 characters) and the five numbers.
CustomSizeEntry FromCustomSizeRecord(const CustomSizeRecord& record);
// The record's name, as FromCustomSizeRecord reads it.
std::u16string RecordName(const CustomSizeRecord& record);
// A new record on the heap for the entry, as ToCustomSizeRecord fills it; null when there is no memory.
std::unique_ptr<CustomSizeRecord> MakeCustomSizeRecord(const CustomSizeEntry& entry);

// Empties the entries of an array of kCustomSizeCapacity (their names).
void DestroyCustomSizeArray(CustomSizeEntry* entries);
