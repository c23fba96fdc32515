#include "settings/language_bits.h"

namespace {

bool KnownIndex(std::int32_t index) { return (index >= 1 && index <= 17) || index == 19 || index == 20; }

}  // namespace

std::int32_t LanguageBitToIndex(std::uint32_t bit) {
  for (std::int32_t index = 1; index <= 20; ++index) {
    if (KnownIndex(index) && bit == (1u << index)) return index;
  }
  return 0;
}

std::uint32_t LanguageIndexToBit(std::int32_t index) { return KnownIndex(index) ? 1u << index : 0; }
