// The delta row method (3) and the choice among the row methods.
// Rows are long (60 KB for an A0 colour row at 600 dpi), so the delta row works from a bitmap of the bytes
// that differ from the seed, 64 at a time. A busy row (every run of differing bytes short and close to the
// one before, as in a gradient) is measured by counting bits of that bitmap, so the choice knows what delta
// costs before anything is written and writes only the method that wins; other rows are measured by writing
// their commands, a noisy one given up once the differing bytes left cannot fit.

#include <algorithm>
#include <bit>
#include <cstring>

#include "raster/byte_scans.h"
#include "raster/row_encoder.h"

namespace {

using namespace row_scans;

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

// The differences of the n-byte row from its seed in the 64 bytes from base; bits past the row's end are
// clear: they count as equal.
inline std::uint64_t UnequalBits(const std::uint8_t* row, const std::uint8_t* seed, std::uint32_t n,
                                 std::uint32_t base) {
  if (base + 64 <= n) return UnequalBits64(row + base, seed + base);
  std::uint64_t bits = 0;
  for (std::uint32_t k = 0; base + k < n; ++k) bits |= std::uint64_t{row[base + k] != seed[base + k]} << k;
  return bits;
}

// The bytes where a row differs from its seed, one bit each, 64 at a time. The word under the walk is kept,
// so that many short runs cost a few bit operations each.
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
  std::uint64_t Word(std::uint32_t w) {
    if (w != cached_word_) {
      cached_word_ = w;
      cached_bits_ = UnequalBits(row_, seed_, n_, 64 * w);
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

// Any row's delta commands, run by run: a far difference restarts the runs closer to it. The count of what
// is left after a long run uses the processor's own instruction where it has one, as MeasureBusyDelta does.
__attribute__((target_clones("default", "popcnt"))) std::int32_t WriteDeltaRuns(const std::uint8_t* row,
                                                                                 const std::uint8_t* seed,
                                                                                 std::uint8_t* output,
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

// A delta command carries up to 8 bytes, and an offset below 31 from the run before in the command byte.
constexpr std::uint32_t kCommandBytes = 8;
constexpr std::uint32_t kShortOffsets = 31;

// Whether a word's runs keep the row busy, given the run of differing bytes that ends the word before at its
// top and the equal bytes since the last differing one.
inline bool KeepsBusy(std::uint64_t bits, std::uint32_t top_run, std::uint64_t top_equal) {
  // Nine differing bytes in a row, within the word or across from the word before.
  std::uint64_t nine = bits & bits >> 1;
  nine &= nine >> 2;
  nine &= nine >> 4;
  if ((nine & bits >> 8) != 0 || top_run + static_cast<std::uint32_t>(std::countr_one(bits)) > kCommandBytes) {
    return false;
  }
  // The first run's offset, then 31 equal bytes in a row between two runs of the word.
  const auto first = static_cast<std::uint32_t>(std::countr_zero(bits));
  if (top_equal + first >= kShortOffsets) return false;
  const auto last = static_cast<std::uint32_t>(63 - std::countl_zero(bits));
  if (last - first <= kShortOffsets) return true;
  const std::uint64_t equal = ~bits;
  std::uint64_t gap = equal & equal >> 1;
  gap &= gap >> 2;
  gap &= gap >> 4;
  gap &= gap >> 8;
  gap &= gap >> 15;  // bit k: 31 equal bytes from k on
  const std::uint64_t after_first = ~std::uint64_t{0} << (first + 1);
  const std::uint64_t ending_before_last = (std::uint64_t{2} << (last - kShortOffsets)) - 1;
  return (gap & after_first & ending_before_last) == 0;
}

// The delta length of a busy row -- one command per run: no run longer than 8 bytes, none 31 bytes or more
// after the run before (the row's start for the first) -- counted from the bitmap of differing bytes without
// writing anything; -1 as soon as the row turns out not to be busy. Counting bits is all it does: where the
// processor has an instruction for that, a variant of its own uses it instead of a library call per count.
__attribute__((target_clones("default", "popcnt"))) std::int64_t MeasureBusyDelta(const std::uint8_t* row,
                                                                                   const std::uint8_t* seed,
                                                                                   std::uint32_t n) {
  std::uint64_t differing = 0, runs = 0;
  std::uint32_t top_run = 0;
  std::uint64_t top_equal = 0;
  for (std::uint32_t base = 0; base < n; base += 64) {
    const std::uint64_t bits = UnequalBits(row, seed, n, base);
    if (bits == 0) {
      top_run = 0;
      top_equal += 64;
      continue;
    }
    if (!KeepsBusy(bits, top_run, top_equal)) return -1;
    differing += static_cast<std::uint64_t>(std::popcount(bits));
    runs += static_cast<std::uint64_t>(std::popcount(bits & ~(bits << 1 | std::uint64_t{top_run != 0})));
    top_run = static_cast<std::uint32_t>(std::countl_one(bits));
    top_equal = static_cast<std::uint64_t>(std::countl_zero(bits));
  }
  return static_cast<std::int64_t>(differing + runs);
}

// A busy row's commands (one per run, the offset in the command byte) into an output that holds them.
std::int32_t WriteBusyDelta(const std::uint8_t* row, const std::uint8_t* seed, std::uint8_t* output,
                            std::uint32_t n) {
  std::uint8_t* out = output;
  std::uint8_t* const end = output + n;
  std::uint32_t run_end = 0;
  std::uint64_t top = 0;  // the word before ended in a run
  for (std::uint32_t base = 0; base < n; base += 64) {
    const std::uint64_t bits = UnequalBits(row, seed, n, base);
    std::uint64_t starts = bits & ~(bits << 1 | top);
    top = bits >> 63;
    const bool ends_inside = top == 0 || base + 64 >= n || row[base + 64] == seed[base + 64];
    if (starts == bits && ends_inside) {
      // Single differing bytes only (the changing channel of a gradient): two bytes each.
      for (; starts; starts &= starts - 1) {
        const std::uint32_t start = base + static_cast<std::uint32_t>(std::countr_zero(starts));
        out[0] = static_cast<std::uint8_t>(start - run_end);
        out[1] = row[start];
        out += 2;
        run_end = start + 1;
      }
      continue;
    }
    while (starts) {
      const auto at = static_cast<std::uint32_t>(std::countr_zero(starts));
      starts &= starts - 1;
      auto length = static_cast<std::uint32_t>(std::countr_one(bits >> at));
      if (at + length == 64 && base + 64 < n) {
        length += static_cast<std::uint32_t>(std::countr_one(UnequalBits(row, seed, n, base + 64)));
      }
      const std::uint32_t start = base + at;
      *out = static_cast<std::uint8_t>((length - 1) << 5 | (start - run_end));
      // Eight bytes at once where row and output have them: the bytes past the run are overwritten next.
      if (start + 8 <= n && out + 9 <= end) {
        std::memcpy(out + 1, row + start, 8);
      } else {
        std::memcpy(out + 1, row + start, length);
      }
      out += 1 + length;
      run_end = start + length;
    }
  }
  return static_cast<std::int32_t>(out - output);
}

// The delta length when it fits row_bytes, 0 when the row equals the seed, -row_bytes when it does not fit;
// the commands are in output unless *still_to_write (a busy row, written only once delta wins).
std::int32_t DeltaLength(const std::uint8_t* row, const std::uint8_t* seed, std::uint8_t* output,
                         std::uint32_t row_bytes, bool* still_to_write) {
  const std::int64_t busy = MeasureBusyDelta(row, seed, row_bytes);
  *still_to_write = busy > 0 && busy <= row_bytes;
  if (busy < 0) return WriteDeltaRuns(row, seed, output, row_bytes);
  return busy <= row_bytes ? static_cast<std::int32_t>(busy) : -static_cast<std::int32_t>(row_bytes);
}

}  // namespace

std::int32_t EncodeDeltaRow(const std::uint8_t* row, const std::uint8_t* seed, std::uint8_t* output,
                            std::uint32_t row_bytes) {
  bool still_to_write = false;
  const std::int32_t length = DeltaLength(row, seed, output, row_bytes, &still_to_write);
  return still_to_write ? WriteBusyDelta(row, seed, output, row_bytes) : length;
}

void MeasureRowCandidate(const std::uint8_t* row, const std::uint8_t* previous, std::uint32_t row_bytes,
                         RowCandidate* candidate) {
  bool delta_to_write = false;
  candidate->Delta = DeltaLength(row, previous, candidate->Output, row_bytes, &delta_to_write);
  candidate->Packed = 0;
  candidate->PackedWritten = 0;
  if (candidate->Delta == 0) return;
  // PackBits is only measured first; it is written when it wins (over any delta encoding there).
  const std::uint32_t capacity = candidate->Delta > 0 ? static_cast<std::uint32_t>(candidate->Delta) : row_bytes;
  candidate->Packed = MeasurePackBits(row, row_bytes, capacity);
  if (candidate->Packed > 0) {
    candidate->PackedWritten = EncodePackBits(row, candidate->Output, row_bytes, capacity);
  } else if (delta_to_write) {
    WriteBusyDelta(row, previous, candidate->Output, row_bytes);
  }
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
