// PackBits (row method 2): runs of three or more equal bytes as two-byte repeats, the rest as literals. Runs
// are found sixteen or eight bytes at a time; a row is measured before it is written, so that the choice of
// method writes only the one that wins.

#include <algorithm>
#include <bit>
#include <cstring>

#include "raster/byte_scans.h"
#include "raster/row_encoder.h"

namespace {

using namespace row_scans;

// End of the run of bytes equal to row[i].
std::uint32_t RunEnd(const std::uint8_t* row, std::uint32_t i, std::uint32_t n) {
  const std::uint8_t value = row[i];
  const std::uint64_t pattern = value * kLowBits;
  std::uint32_t j = i + 1;
#if defined(__SSE2__)
  const __m128i repeated = _mm_set1_epi8(static_cast<char>(value));
  // Long runs (white between the lines of a drawing) 64 bytes a step.
  for (; j + 64 <= n; j += 64) {
    const __m128i equal = _mm_and_si128(
        _mm_and_si128(_mm_cmpeq_epi8(Load128(row + j), repeated), _mm_cmpeq_epi8(Load128(row + j + 16), repeated)),
        _mm_and_si128(_mm_cmpeq_epi8(Load128(row + j + 32), repeated), _mm_cmpeq_epi8(Load128(row + j + 48), repeated)));
    if (_mm_movemask_epi8(equal) != 0xFFFF) break;
  }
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
  for (; i + 34 <= n; i += 32) {
    const __m128i next0 = Load128(row + i + 1);
    const __m128i next1 = Load128(row + i + 17);
    const std::uint32_t starts =
        (EqualBytes(Load128(row + i), next0) & EqualBytes(next0, Load128(row + i + 2))) |
        (EqualBytes(Load128(row + i + 16), next1) & EqualBytes(next1, Load128(row + i + 18))) << 16;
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

// PackBits codes, either written or only counted: the choice counts first and writes only the winner.
template <bool kWrite>
class PackBitsWriter {
 public:
  PackBitsWriter(const std::uint8_t* row, std::uint8_t* output, std::uint32_t capacity)
      : row_(row), output_(output), capacity_(capacity) {}

  // Literal bytes from the pending start up to end, in pieces of at most 128.
  bool Literal(std::uint32_t end) {
    if constexpr (!kWrite) {
      const std::uint32_t bytes = end - literal_start_;
      length_ += bytes + (bytes + 127) / 128;
      literal_start_ = end;
      return length_ <= capacity_;
    }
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
      if constexpr (kWrite) {
        output_[length_] = static_cast<std::uint8_t>(257 - piece);
        output_[length_ + 1] = row_[start];
      }
      length_ += 2;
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

template <bool kWrite>
std::int32_t PackBits(const std::uint8_t* row, std::uint8_t* output, std::uint32_t row_bytes, std::uint32_t capacity) {
  const std::int32_t failed = -static_cast<std::int32_t>(row_bytes);
  PackBitsWriter<kWrite> writer(row, output, capacity);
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

}  // namespace

std::int32_t EncodePackBits(const std::uint8_t* row, std::uint8_t* output, std::uint32_t row_bytes,
                            std::uint32_t capacity) {
  return PackBits<true>(row, output, row_bytes, capacity);
}

std::int32_t MeasurePackBits(const std::uint8_t* row, std::uint32_t row_bytes, std::uint32_t capacity) {
  return PackBits<false>(row, nullptr, row_bytes, capacity);
}
