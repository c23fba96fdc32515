// The per-row compression methods (delta row, PackBits) and the choice between them.
// Rows are long (60 KB for an A0 colour row at 600 dpi), so every scan goes sixteen or eight bytes at a time,
// the delta row walks a bitmap of the differing bytes, and the choice measures PackBits before writing it:
// only the method that wins is written.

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

// Bit k set where the 64 bytes at a and b differ in byte k.
inline std::uint64_t UnequalBits64(const std::uint8_t* a, const std::uint8_t* b) {
#if defined(__SSE2__)
  const std::uint64_t equal = std::uint64_t{EqualBytes(Load128(a), Load128(b))} |
                              std::uint64_t{EqualBytes(Load128(a + 16), Load128(b + 16))} << 16 |
                              std::uint64_t{EqualBytes(Load128(a + 32), Load128(b + 32))} << 32 |
                              std::uint64_t{EqualBytes(Load128(a + 48), Load128(b + 48))} << 48;
  return ~equal;
#else
  std::uint64_t bits = 0;
  for (int k = 0; k < 64; k += 8) {
    // The high bit of every non-zero byte of the difference, gathered into the top byte by the multiply.
    const std::uint64_t x = Load64(a + k) ^ Load64(b + k);
    const std::uint64_t nonzero = (((x & ~kHighBits) + ~kHighBits) | x) & kHighBits;
    bits |= ((nonzero >> 7) * 0x0102040810204080ull >> 56) << k;
  }
  return bits;
#endif
}

// The bytes where a row differs from its seed, one bit each, 64 at a time. The word under the walk is kept,
// so the many short runs of a busy row cost a few bit operations each.
class DifferenceBits {
 public:
  DifferenceBits(const std::uint8_t* row, const std::uint8_t* seed, std::uint32_t n)
      : row_(row), seed_(seed), n_(n), words_((n + 63) / 64) {}

  // The bits of the word holding i, from i on.
  std::uint64_t BitsFrom(std::uint32_t i) { return Word(i / 64) & (~std::uint64_t{0} << (i % 64)); }

  // First index at or after i whose byte differs from the seed, or n.
  std::uint32_t NextDifference(std::uint32_t i) {
    std::uint32_t w = i / 64;
    std::uint64_t bits = BitsFrom(i);
    while (bits == 0) {
      if (++w >= words_) return n_;
      bits = Word(w);
    }
    return 64 * w + static_cast<std::uint32_t>(std::countr_zero(bits));
  }

  // How many bytes from i on differ: a row of noise is known to be too long for delta commands without
  // writing them.
  std::uint32_t CountFrom(std::uint32_t i) {
    std::uint32_t count = 0;
    std::uint32_t w = i / 64;
    if (w < words_) count = static_cast<std::uint32_t>(std::popcount(BitsFrom(i)));
    for (++w; 64 * w + 64 <= n_; ++w) {
      count += static_cast<std::uint32_t>(std::popcount(UnequalBits64(row_ + 64 * w, seed_ + 64 * w)));
    }
    if (w < words_) count += static_cast<std::uint32_t>(std::popcount(Word(w)));
    return count;
  }

  // First index at or after i whose byte equals the seed's, or n.
  std::uint32_t NextEqual(std::uint32_t i) {
    std::uint32_t w = i / 64;
    std::uint64_t bits = ~Word(w) & (~std::uint64_t{0} << (i % 64));
    while (bits == 0) {
      if (++w >= words_) return n_;
      bits = ~Word(w);
    }
    return std::min(n_, 64 * w + static_cast<std::uint32_t>(std::countr_zero(bits)));
  }

 private:
  // Bits past the row's end are clear: they count as equal.
  std::uint64_t Word(std::uint32_t w) {
    if (w != cached_word_) {
      cached_word_ = w;
      const std::uint32_t base = 64 * w;
      if (base + 64 <= n_) {
        cached_bits_ = UnequalBits64(row_ + base, seed_ + base);
      } else {
        cached_bits_ = 0;
        for (std::uint32_t k = 0; base + k < n_; ++k) {
          cached_bits_ |= std::uint64_t{row_[base + k] != seed_[base + k]} << k;
        }
      }
    }
    return cached_bits_;
  }

  const std::uint8_t* row_;
  const std::uint8_t* seed_;
  std::uint32_t n_;
  std::uint32_t words_;
  std::uint32_t cached_word_ = ~std::uint32_t{0};
  std::uint64_t cached_bits_ = 0;
};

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

// Delta commands into an output of row_bytes, span by span; false once they cannot fit.
class DeltaWriter {
 public:
  DeltaWriter(const std::uint8_t* row, std::uint8_t* output, std::uint32_t row_bytes, DifferenceBits* differences)
      : row_(row), output_(output), out_(output), row_bytes_(row_bytes), differences_(differences) {}

  // A span of differing bytes from start to end.
  bool Span(std::uint32_t start, std::uint32_t end) {
    const std::uint32_t offset = start - run_end_;
    const std::uint32_t run = end - start;
    if (run <= 8 && offset < 31 && start + 8 <= row_bytes_ && out_ + 9 <= output_ + row_bytes_) {
      // The bulk of a busy row: one command byte and the bytes, copied eight at a time (the bytes past
      // the run are overwritten next).
      *out_ = static_cast<std::uint8_t>((run - 1) << 5 | offset);
      std::memcpy(out_ + 1, row_ + start, 8);
      out_ += 1 + run;
      run_end_ = end;
      return true;
    }
    return Commands(start, end, offset);
  }

  // A difference too far from the last run: the offset bytes grow with the distance, so the run restarts
  // closer and sends seed bytes as replacements.
  bool Restart() {
    const std::uint32_t start = run_end_ + 29999;
    return Commands(start, std::min(start + 8, row_bytes_), 29999);
  }

  std::uint32_t run_end() const { return run_end_; }  // where the last replaced run ended
  std::int32_t length() const { return static_cast<std::int32_t>(out_ - output_); }

 private:
  // Commands of at most 8 bytes; only the first carries the offset.
  bool Commands(std::uint32_t start, std::uint32_t end, std::uint32_t offset) {
    const std::uint32_t span = end - start;
    const std::uint32_t offset_bytes = offset < 31 ? 0 : 1 + (offset - 31) / 255;
    const std::uint32_t length = static_cast<std::uint32_t>(out_ - output_) + (span + 7) / 8 + offset_bytes + span;
    if (length > row_bytes_) return false;
    if (span >= 64 && !rest_counted_) {
      // A long span hints at noise: every differing byte left costs at least its 9/8.
      rest_counted_ = true;
      const std::uint32_t rest = differences_->CountFrom(end);
      if (length + rest + (rest + 7) / 8 > row_bytes_) return false;
    }
    std::uint32_t chunk = std::min<std::uint32_t>(span, 8);
    *out_++ = static_cast<std::uint8_t>((chunk - 1) << 5 | std::min<std::uint32_t>(offset, 31));
    if (offset >= 31) {
      const std::uint32_t rest = offset - 31;
      std::memset(out_, 255, rest / 255);
      out_ += rest / 255;
      *out_++ = static_cast<std::uint8_t>(rest % 255);
    }
    for (std::uint32_t i = start;;) {
      if (i + 8 <= row_bytes_ && out_ + 8 <= output_ + row_bytes_) {
        std::memcpy(out_, row_ + i, 8);
      } else {
        std::memcpy(out_, row_ + i, chunk);
      }
      out_ += chunk;
      i += chunk;
      if (i == end) break;
      chunk = std::min<std::uint32_t>(end - i, 8);
      *out_++ = static_cast<std::uint8_t>((chunk - 1) << 5);
    }
    run_end_ = end;
    return true;
  }

  const std::uint8_t* row_;
  std::uint8_t* output_;
  std::uint8_t* out_;
  std::uint32_t row_bytes_;
  DifferenceBits* differences_;
  std::uint32_t run_end_ = 0;
  bool rest_counted_ = false;
};

}  // namespace

std::int32_t EncodeDeltaRow(const std::uint8_t* row, const std::uint8_t* seed, std::uint8_t* output,
                            std::uint32_t row_bytes) {
  const std::int32_t failed = -static_cast<std::int32_t>(row_bytes);
  DifferenceBits differences(row, seed, row_bytes);
  DeltaWriter writer(row, output, row_bytes, &differences);
  std::uint32_t position = 0;  // everything before it is encoded
  for (;;) {
    const std::uint32_t i = differences.NextDifference(position);
    if (i >= row_bytes) break;
    if (i - writer.run_end() > 30000) {
      if (!writer.Restart()) return failed;
      position = writer.run_end();
      continue;
    }
    // The runs of this word from i on, their first and last bytes found with bit operations; the last
    // one may go on into the next word.
    const std::uint32_t base = i & ~63u;
    const std::uint64_t bits = differences.BitsFrom(i);
    std::uint64_t starts = bits & ~(bits << 1);
    std::uint64_t ends = bits & ~(bits >> 1);
    if (base + 64 < row_bytes && row[base + 64] != seed[base + 64]) ends &= ~(std::uint64_t{1} << 63);
    position = std::min(base + 64, row_bytes);
    while (starts) {
      const std::uint32_t start = base + static_cast<std::uint32_t>(std::countr_zero(starts));
      starts &= starts - 1;
      if (ends == 0) {
        position = differences.NextEqual(start);
        if (!writer.Span(start, position)) return failed;
        break;
      }
      const std::uint32_t end = base + static_cast<std::uint32_t>(std::countr_zero(ends)) + 1;
      ends &= ends - 1;
      if (!writer.Span(start, end)) return failed;
    }
  }
  return writer.length();
}

std::int32_t EncodePackBits(const std::uint8_t* row, std::uint8_t* output, std::uint32_t row_bytes,
                            std::uint32_t capacity) {
  return PackBits<true>(row, output, row_bytes, capacity);
}

void MeasureRowCandidate(const std::uint8_t* row, const std::uint8_t* previous, std::uint32_t row_bytes,
                         RowCandidate* candidate) {
  candidate->Delta = EncodeDeltaRow(row, previous, candidate->Output, row_bytes);
  candidate->Packed = 0;
  candidate->PackedWritten = 0;
  if (candidate->Delta == 0) return;
  // PackBits is only measured first; it overwrites the delta encoding when it wins.
  const std::uint32_t capacity = candidate->Delta > 0 ? static_cast<std::uint32_t>(candidate->Delta) : row_bytes;
  candidate->Packed = PackBits<false>(row, nullptr, row_bytes, capacity);
  if (candidate->Packed > 0) candidate->PackedWritten = EncodePackBits(row, candidate->Output, row_bytes, capacity);
}

std::int32_t ChooseRowEncoding(const std::uint8_t* row, std::uint8_t* seed, std::uint8_t* output,
                               std::uint32_t row_bytes, std::uint8_t* method, std::uint8_t* seed_is_zero) {
  RowCandidate candidate{output, 0, 0, 0};
  MeasureRowCandidate(row, seed, row_bytes, &candidate);
  const std::int32_t result = ChooseMeasuredEncoding(candidate, row_bytes, method, seed_is_zero);
  // The seed becomes the row: unchanged when equal, zero when PackBits found only zeros.
  if (candidate.Delta != 0) std::memcpy(seed, row, row_bytes);
  return result;
}

std::int32_t ChooseMeasuredEncoding(const RowCandidate& candidate, std::uint32_t row_bytes, std::uint8_t* method,
                                    std::uint8_t* seed_is_zero) {
  const std::int32_t delta = candidate.Delta;
  if (delta == 0) {
    // An empty unencoded row is a zero row; an empty delta row repeats the seed.
    *method = *seed_is_zero ? kRowUnencoded : kRowDelta;
    return 0;
  }
  const std::int32_t packed = candidate.Packed;
  if (packed == 0) {
    if (*method == kRowDelta) *method = kRowUnencoded;
    *seed_is_zero = 1;
    return 0;
  }
  std::int32_t result;
  if (packed > 0) {
    *method = kRowPackBits;
    result = candidate.PackedWritten;
  } else if (delta > 0) {
    *method = kRowDelta;
    result = delta;
  } else {
    *method = kRowUnencoded;
    result = -static_cast<std::int32_t>(row_bytes);
  }
  *seed_is_zero = 0;
  return result;
}
