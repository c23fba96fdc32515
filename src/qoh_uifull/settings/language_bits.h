#pragma once
// Languages as single bits and back: language index i (0..20) has the bit 1 << i, as printer data
// "Language" and the description's language masks keep it.

#include <cstddef>
#include <cstdint>

// The index whose bit the value is; 0 for a value that is no language bit.
std::int32_t LanguageBitToIndex(std::uint32_t bit);
// The bit of the index; 1 (the fallback language's) for an index outside 0..20.
std::uint32_t LanguageIndexToBit(std::int32_t index);
// True when the value is the bit of one of the languages.
bool IsLanguageBit(std::uint32_t value);

// Printer data "Language": the printer's language bit, its metric flag and a third word.
struct LanguageSetting {
  std::uint32_t bit;
  std::int32_t metric;
  std::int32_t third;
};
static_assert(offsetof(LanguageSetting, metric) == 4 && offsetof(LanguageSetting, third) == 8);
static_assert(sizeof(LanguageSetting) == 12);
