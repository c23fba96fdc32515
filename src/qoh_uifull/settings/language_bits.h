#pragma once
// Languages as single bits (bit k for language index k) and back, for the bits the driver knows:
// 0x2 (index 1) to 0x20000 (index 17), 0x80000 (19) and 0x100000 (20).

#include <cstdint>

std::int32_t LanguageBitToIndex(std::uint32_t bit);  // 0 for any other value
std::uint32_t LanguageIndexToBit(std::int32_t index);  // 0 for any other index
