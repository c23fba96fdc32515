#include "settings/text_search.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__SSE2__)

// Eight positions at a time: a position is a candidate when the needle's first character stands there and
// its last character stands needle-length − 1 further on; only candidates are compared in full. Tags
// begin with "<" and end with ">", so this pair alone already rejects almost every position.
std::size_t FindText(std::u16string_view text, std::u16string_view needle, std::size_t from) {
  const std::size_t m = needle.size();
  if (m < 2) return text.find(needle, from);
  const std::size_t n = text.size();
  if (from > n || n - from < m) return std::u16string_view::npos;

  constexpr std::size_t kLanes = 8;
  const __m128i first = _mm_set1_epi16(static_cast<short>(needle.front()));
  const __m128i last = _mm_set1_epi16(static_cast<short>(needle.back()));
  const std::u16string_view middle = needle.substr(1, m - 2);
  const char16_t* data = text.data();

  std::size_t pos = from;
  for (; pos + (m - 1) + kLanes <= n; pos += kLanes) {
    const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
    const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos + m - 1));
    // Two mask bits per lane, set together.
    unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(heads, first), _mm_cmpeq_epi16(tails, last))));
    while (mask != 0) {
      const unsigned bit = static_cast<unsigned>(__builtin_ctz(mask));
      const std::size_t candidate = pos + bit / 2;
      if (text.substr(candidate + 1, m - 2) == middle) return candidate;
      mask &= ~(3u << bit);
    }
  }
  for (; pos + m <= n; ++pos) {
    if (text.substr(pos, m) == needle) return pos;
  }
  return std::u16string_view::npos;
}

#else

std::size_t FindText(std::u16string_view text, std::u16string_view needle, std::size_t from) {
  return text.find(needle, from);
}

#endif
