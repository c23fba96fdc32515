#pragma once
// A custom paper size as the custom-size dialogs and the settings store hold it in memory; callers keep
// them in arrays of kCustomSizeCapacity.

#include <cstdint>
#include <string>

inline constexpr int kCustomSizeCapacity = 100;
inline constexpr std::size_t kCustomSizeNameChars = 32;  // the most a stored name keeps

struct CustomSizeEntry {
  std::u16string name;
  std::int32_t length = 0;      // tenths of a millimetre, times the reader's scale
  std::int32_t width = 0;
  std::int32_t lengthInch = 0;  // hundredths of an inch
  std::int32_t widthInch = 0;
  std::int32_t flagWord = 0;    // carried unchanged
  std::int32_t reserved = 0;    // not touched by the settings store
};

// Empties the entries of an array of kCustomSizeCapacity (their names).
void DestroyCustomSizeArray(CustomSizeEntry* entries);
