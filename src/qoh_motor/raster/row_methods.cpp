// The per-row compression methods (delta row, PackBits) and the choice between them.
// Rows are long (60 KB for an A0 colour row at 600 dpi), so every scan goes sixteen or eight bytes at a time.

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "raster/row_encoder.h"

namespace {

constexpr std::uint64_t kLowBits = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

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

// First index at or after i where row and seed differ, or n.
std::uint32_t FindDifference(const std::uint8_t* row, const std::uint8_t* seed, std::uint32_t i, std::uint32_t n) {
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16) {
    const std::uint32_t unequal = ~EqualBytes(Load128(row + i), Load128(seed + i)) & 0xFFFF;
    if (unequal) return i + static_cast<std::uint32_t>(std::countr_zero(unequal));
  }
#endif
  for (; i + 8 <= n; i += 8) {
    const std::uint64_t diff = Load64(row + i) ^ Load64(seed + i);
    if (diff) return i + static_cast<std::uint32_t>(std::countr_zero(diff)) / 8;
  }
  while (i < n && row[i] == seed[i]) ++i;
  return i;
}

// End of the run of bytes equal to row[i].
std::uint32_t RunEnd(const std::uint8_t* row, std::uint32_t i, std::uint32_t n) {
  const std::uint8_t value = row[i];
  const std::uint64_t pattern = value * kLowBits;
  std::uint32_t j = i + 1;
#if defined(__SSE2__)
  const __m128i repeated = _mm_set1_epi8(static_cast<char>(value));
  for (; j + 16 <= n; j += 16) {
    const std::uint32_t unequal = ~EqualBytes(Load128(row + j), repeated) & 0xFFFF;
    if (unequal) return j + static_cast<std::uint32_t>(std::countr_zero(unequal));
  }
#endif
  for (; j + 8 <= n; j += 8) {
    const std::uint64_t diff = Load64(row + j) ^ pattern;
    if (diff) return j + static_cast<std::uint32_t>(std::countr_zero(diff)) / 8;
  }
  while (j < n && row[j] == value) ++j;
  return j;
}

// First index k >= i starting three equal bytes, or n when there is none. Called at run starts only, so
// the first such k is itself the start of a run.
std::uint32_t FindTriple(const std::uint8_t* row, std::uint32_t i, std::uint32_t n) {
#if defined(__SSE2__)
  for (; i + 18 <= n; i += 16) {
    const __m128i next = Load128(row + i + 1);
    const std::uint32_t starts = EqualBytes(Load128(row + i), next) & EqualBytes(next, Load128(row + i + 2));
    if (starts) return i + static_cast<std::uint32_t>(std::countr_zero(starts));
  }
#endif
  for (; i + 10 <= n; i += 8) {
    const std::uint64_t next = Load64(row + i + 1);
    const std::uint64_t unequal = (Load64(row + i) ^ next) | (next ^ Load64(row + i + 2));
    const std::uint32_t lane = LowestZeroByte(unequal);
    if (lane < 8) return i + lane;
  }
  for (; i + 2 < n; ++i) {
    if (row[i] == row[i + 1] && row[i + 1] == row[i + 2]) return i;
  }
  return n;
}

class PackBitsWriter {
 public:
  PackBitsWriter(const std::uint8_t* row, std::uint8_t* output, std::uint32_t capacity)
      : row_(row), output_(output), capacity_(capacity) {}

  // Literal bytes from the pending start up to end, in pieces of at most 128.
  bool Literal(std::uint32_t end) {
    while (literal_start_ < end) {
      const std::uint32_t piece = std::min<std::uint32_t>(128, end - literal_start_);
      if (length_ + 1 + piece > capacity_) return false;
      output_[length_++] = static_cast<std::uint8_t>(piece - 1);
      std::memcpy(output_ + length_, row_ + literal_start_, piece);
      length_ += piece;
      literal_start_ += piece;
    }
    return true;
  }

  // A run of three or more; a remainder shorter than three starts the next literal.
  bool Repeat(std::uint32_t start, std::uint32_t end) {
    std::uint32_t left = end - start;
    while (left >= 3) {
      const std::uint32_t piece = std::min<std::uint32_t>(128, left);
      if (length_ + 2 > capacity_) return false;
      output_[length_++] = static_cast<std::uint8_t>(257 - piece);
      output_[length_++] = row_[start];
      left -= piece;
    }
    literal_start_ = end - left;
    return true;
  }

  std::int32_t length() const { return static_cast<std::int32_t>(length_); }

 private:
  const std::uint8_t* row_;
  std::uint8_t* output_;
  std::uint32_t capacity_;
  std::uint32_t length_ = 0;
  std::uint32_t literal_start_ = 0;
};

}  // namespace

std::int32_t EncodeDeltaRow(const std::uint8_t* row, const std::uint8_t* seed, std::uint8_t* output,
                            std::uint32_t row_bytes) {
  const std::int32_t failed = -static_cast<std::int32_t>(row_bytes);
  std::uint32_t run_end = 0;  // where the last replaced run ended
  std::uint32_t length = 0;
  for (std::uint32_t i = FindDifference(row, seed, 0, row_bytes); i < row_bytes;
       i = FindDifference(row, seed, i, row_bytes)) {
    std::uint32_t offset = i - run_end;
    bool forced = false;
    if (offset > 30000) {
      // The offset bytes grow with the distance: restart closer and send seed bytes as replacements.
      offset = 29999;
      i = run_end + offset;
      forced = true;
    }
    const std::uint32_t limit = std::min(i + 8, row_bytes);
    std::uint32_t end = forced ? limit : i + 1;
    while (end < limit && row[end] != seed[end]) ++end;
    const std::uint32_t run = end - i;
    const std::uint32_t offset_bytes = offset < 31 ? 0 : 1 + (offset - 31) / 255;
    if (length + 1 + offset_bytes + run > row_bytes) return failed;
    output[length++] = static_cast<std::uint8_t>((run - 1) << 5 | std::min<std::uint32_t>(offset, 31));
    if (offset >= 31) {
      std::uint32_t rest = offset - 31;
      for (; rest >= 255; rest -= 255) output[length++] = 255;
      output[length++] = static_cast<std::uint8_t>(rest);
    }
    std::memcpy(output + length, row + i, run);
    length += run;
    run_end = i = end;
  }
  return static_cast<std::int32_t>(length);
}

std::int32_t EncodePackBits(const std::uint8_t* row, std::uint8_t* output, std::uint32_t row_bytes,
                            std::uint32_t capacity) {
  const std::int32_t failed = -static_cast<std::int32_t>(row_bytes);
  PackBitsWriter writer(row, output, capacity);
  std::uint32_t i = 0;
  while (i < row_bytes) {
    const std::uint32_t start = FindTriple(row, i, row_bytes);
    if (start == row_bytes) {
      // Only runs shorter than three remain: all literal, except zeros that reach the end, which the
      // printer fills in by itself.
      std::uint32_t end = row_bytes;
      if (row[end - 1] == 0) {
        --end;
        if (end > i && row[end - 1] == 0) --end;
      }
      return writer.Literal(end) ? writer.length() : failed;
    }
    const std::uint32_t end = RunEnd(row, start, row_bytes);
    if (end == row_bytes && row[start] == 0) {
      return writer.Literal(start) ? writer.length() : failed;
    }
    if (!writer.Literal(start) || !writer.Repeat(start, end)) return failed;
    i = end;
  }
  return writer.Literal(row_bytes) ? writer.length() : failed;
}

std::int32_t ChooseRowEncoding(const std::uint8_t* row, std::uint8_t* seed, std::uint8_t* output,
                               std::uint32_t row_bytes, std::uint8_t* method, std::uint8_t* seed_is_zero,
                               std::uint8_t* delta_area) {
  const std::int32_t delta = EncodeDeltaRow(row, seed, delta_area, row_bytes);
  if (delta == 0) {
    // An empty unencoded row is a zero row; an empty delta row repeats the seed.
    *method = *seed_is_zero ? kRowUnencoded : kRowDelta;
    return 0;
  }
  const std::uint32_t capacity = delta > 0 ? static_cast<std::uint32_t>(delta) : row_bytes;
  const std::int32_t packed = EncodePackBits(row, output, row_bytes, capacity);
  if (packed == 0) {
    if (*method == kRowDelta) *method = kRowUnencoded;
    std::memset(seed, 0, row_bytes);
    *seed_is_zero = 1;
    return 0;
  }
  std::int32_t result;
  if (packed > 0) {
    *method = kRowPackBits;
    result = packed;
  } else if (delta > 0) {
    *method = kRowDelta;
    std::memcpy(output, delta_area, static_cast<std::uint32_t>(delta));
    result = delta;
  } else {
    *method = kRowUnencoded;
    result = -static_cast<std::int32_t>(row_bytes);
  }
  std::memcpy(seed, row, row_bytes);
  *seed_is_zero = 0;
  return result;
}
