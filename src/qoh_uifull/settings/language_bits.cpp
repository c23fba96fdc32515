#include "settings/language_bits.h"

#include "entry/language_table.h"

std::int32_t LanguageBitToIndex(std::uint32_t bit) {
  for (std::int32_t index = 0; index < kLanguageCount; ++index) {
    if (bit == LanguageTable[static_cast<std::size_t>(index)].bit) return index;
  }
  return kFallbackLanguage;
}

std::uint32_t LanguageIndexToBit(std::int32_t index) {
  return LanguageTable[static_cast<std::size_t>(LanguageIndexOrFallback(index))].bit;
}

bool IsLanguageBit(std::uint32_t value) {
  for (const LanguageRow& row : LanguageTable) {
    if (value == row.bit) return true;
  }
  return false;
}
