#include "settings/language_bits.h"

#include <gtest/gtest.h>

namespace {

TEST(LanguageBitsTest, EveryIndexHasItsOwnBitBothWays) {
  for (std::int32_t index = 0; index <= 20; ++index) {
    const std::uint32_t bit = 1u << index;
    EXPECT_EQ(LanguageIndexToBit(index), bit) << index;
    EXPECT_EQ(LanguageBitToIndex(bit), index) << index;
    EXPECT_TRUE(IsLanguageBit(bit)) << index;
  }
  EXPECT_EQ(LanguageIndexToBit(18), 0x40000u);  // "la" is a language like the others
}

TEST(LanguageBitsTest, ValuesThatAreNoLanguageBitGiveIndexZero) {
  for (const std::uint32_t value : {0u, 3u, 5u, 0x18u, 0x200000u, 0x80000000u, 0xFFFFFFFFu}) {
    EXPECT_EQ(LanguageBitToIndex(value), 0) << value;
    EXPECT_FALSE(IsLanguageBit(value)) << value;
  }
}

TEST(LanguageBitsTest, IndexesOutsideTheTableGiveTheFirstBit) {
  for (const std::int32_t index : {-1, 21, 32, 1000, -2147483647 - 1}) {
    EXPECT_EQ(LanguageIndexToBit(index), 1u) << index;
  }
}

}  // namespace
