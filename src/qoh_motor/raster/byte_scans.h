#pragma once
// Loads and byte compares the row methods scan long rows with, sixteen or eight bytes at a time.

#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace row_scans {

inline constexpr std::uint64_t kLowBits = 0x0101010101010101ull;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

inline std::uint64_t Load64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// Lane index of the lowest zero byte of a word, or 8 when it has none (exact for the lowest one).
inline std::uint32_t LowestZeroByte(std::uint64_t word) {
  const std::uint64_t flags = (word - kLowBits) & ~word & kHighBits;
  return flags ? static_cast<std::uint32_t>(std::countr_zero(flags)) / 8 : 8;
}

#if defined(__SSE2__)
inline __m128i Load128(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
// Bit k set where byte k of the two registers is equal.
inline std::uint32_t EqualBytes(__m128i a, __m128i b) {
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)));
}
#endif

}  // namespace row_scans
