#pragma once
// The one table of the block scrambler. Every reader and writer of scrambled data (definition files,
// profile and custom-size files, the stored per-user value, the build tool that scrambles fixtures)
// includes this header, so they cannot drift apart.

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kScrambleBlockSize = 1000;

namespace scramble_detail {

// A fixed xorshift sequence; every byte is nonzero so that no position passes through unchanged.
constexpr std::array<std::uint8_t, kScrambleBlockSize> MakeScrambleTable() {
  std::array<std::uint8_t, kScrambleBlockSize> table{};
  std::uint32_t state = 0x6B3A91D5u;
  for (auto& entry : table) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    entry = static_cast<std::uint8_t>(1 + (state >> 8) % 255);
  }
  return table;
}

}  // namespace scramble_detail

inline constexpr std::array<std::uint8_t, kScrambleBlockSize> kScrambleTable = scramble_detail::MakeScrambleTable();

// Scrambles (and, being its own inverse, descrambles) a buffer: byte i of every 1000-byte block is
// XORed with table byte i, the index starting again at 0 in each block. Header-only so that build tools
// can use it without the platform.
inline void ScrambleBlocks(std::uint8_t* buffer, std::size_t length) {
  for (std::size_t start = 0; start < length; start += kScrambleBlockSize) {
    const std::size_t blockLength = length - start < kScrambleBlockSize ? length - start : kScrambleBlockSize;
    for (std::size_t i = 0; i < blockLength; ++i) buffer[start + i] ^= kScrambleTable[i];
  }
}
