// The row methods and their choice, byte for byte against a plain byte-at-a-time statement of the rules, on
// random rows built to reach the corners of the fast scans: runs across 64-byte words, differences far
// from the last run, noise, lines, runs around 128 bytes and zero tails.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "raster/row_encoder.h"

namespace {

using Row = std::vector<std::uint8_t>;

// Delta row commands, or nothing when they do not fit in the row's length.
std::optional<Row> PlainDelta(const Row& row, const Row& seed) {
  Row out;
  std::size_t run_end = 0;
  std::size_t i = 0;
  for (;;) {
    while (i < row.size() && row[i] == seed[i]) ++i;
    if (i == row.size()) break;
    std::size_t offset = i - run_end;
    const bool forced = offset > 30000;
    if (forced) {
      offset = 29999;
      i = run_end + offset;
    }
    std::size_t end = i + 1;
    while (end < row.size() && end - i < 8 && (forced || row[end] != seed[end])) ++end;
    out.push_back(static_cast<std::uint8_t>((end - i - 1) << 5 | std::min<std::size_t>(offset, 31)));
    if (offset >= 31) {
      std::size_t rest = offset - 31;
      for (; rest >= 255; rest -= 255) out.push_back(255);
      out.push_back(static_cast<std::uint8_t>(rest));
    }
    out.insert(out.end(), row.begin() + static_cast<std::ptrdiff_t>(i), row.begin() + static_cast<std::ptrdiff_t>(end));
    run_end = i = end;
  }
  if (out.size() > row.size()) return std::nullopt;
  return out;
}

// PackBits codes without any limit.
Row PlainPackBits(const Row& row) {
  Row out;
  const auto literal = [&](std::size_t from, std::size_t to) {
    for (; from < to; from += 128) {
      const std::size_t piece = std::min<std::size_t>(128, to - from);
      out.push_back(static_cast<std::uint8_t>(piece - 1));
      for (std::size_t k = 0; k < piece; ++k) out.push_back(row[from + k]);
    }
  };
  std::size_t literal_start = 0;
  std::size_t i = 0;
  while (i < row.size()) {
    std::size_t end = i;
    while (end < row.size() && row[end] == row[i]) ++end;
    if (end == row.size() && row[i] == 0) {
      literal(literal_start, i);
      return out;
    }
    if (end - i >= 3) {
      literal(literal_start, i);
      std::size_t left = end - i;
      for (; left >= 3; left -= std::min<std::size_t>(128, left)) {
        out.push_back(static_cast<std::uint8_t>(257 - std::min<std::size_t>(128, left)));
        out.push_back(row[i]);
      }
      literal_start = end - left;
    }
    i = end;
  }
  literal(literal_start, row.size());
  return out;
}

struct Choice {
  std::int32_t result;
  Row output;
  std::uint8_t method;
  std::uint8_t seed_is_zero;
  Row seed;
  bool operator==(const Choice&) const = default;
};

Choice PlainChoice(const Row& row, Row seed, std::uint8_t method, std::uint8_t seed_is_zero) {
  const auto n = static_cast<std::int32_t>(row.size());
  if (row == seed) return {0, {}, static_cast<std::uint8_t>(seed_is_zero ? kRowUnencoded : kRowDelta), seed_is_zero, seed};
  const std::optional<Row> delta = PlainDelta(row, seed);
  const Row packed = PlainPackBits(row);
  if (packed.empty()) {
    return {0, {}, method == kRowDelta ? kRowUnencoded : method, 1, Row(row.size(), 0)};
  }
  if (packed.size() <= (delta ? delta->size() : row.size())) {
    return {static_cast<std::int32_t>(packed.size()), packed, kRowPackBits, 0, row};
  }
  if (delta) return {static_cast<std::int32_t>(delta->size()), *delta, kRowDelta, 0, row};
  return {-n, {}, kRowUnencoded, 0, row};
}

Choice FastChoice(const Row& row, Row seed, std::uint8_t method, std::uint8_t seed_is_zero) {
  Row output(row.size());
  const std::int32_t result = ChooseRowEncoding(row.data(), seed.data(), output.data(),
                                                static_cast<std::uint32_t>(row.size()), &method, &seed_is_zero);
  output.resize(result > 0 ? static_cast<std::size_t>(result) : 0);
  return {result, output, method, seed_is_zero, seed};
}

class RandomRows {
 public:
  explicit RandomRows(std::uint32_t seed) : random_(seed) {}

  std::size_t Below(std::size_t n) { return random_() % n; }

  Row Fresh(std::size_t n) {
    Row row(n);
    std::uint8_t value = static_cast<std::uint8_t>(random_());
    switch (Below(5)) {
      case 0:  // noise
        for (auto& byte : row) byte = static_cast<std::uint8_t>(random_());
        break;
      case 1:  // runs of every length, few values, so that runs around 128 and pairs come up
        for (std::size_t i = 0; i < n;) {
          const std::size_t run = 1 + Below(Below(4) == 0 ? 300 : 4);
          value = static_cast<std::uint8_t>(Below(3));
          for (std::size_t k = 0; k < run && i < n; ++k) row[i++] = value;
        }
        break;
      case 2:  // lines on white
        std::fill(row.begin(), row.end(), 0xFF);
        for (std::size_t i = Below(50); i < n; i += 1 + Below(400)) row[i] = static_cast<std::uint8_t>(Below(4));
        break;
      case 3:  // a gradient
        for (std::size_t i = 0; i < n; ++i) row[i] = static_cast<std::uint8_t>(i % 3 == 1 ? value : i / 97);
        break;
      default:
        std::fill(row.begin(), row.end(), Below(2) ? 0 : value);
        break;
    }
    if (Below(3) == 0) std::fill(row.end() - static_cast<std::ptrdiff_t>(Below(n + 1)), row.end(), 0);
    return row;
  }

  // The row before, changed in a few places, at every third byte, or far from the start.
  Row Changed(Row row) {
    const std::size_t n = row.size();
    switch (Below(4)) {
      case 0:
        for (std::size_t k = 1 + Below(20); k > 0; --k) {
          const std::size_t at = Below(n), length = 1 + Below(Below(2) ? 9 : 130);
          for (std::size_t i = at; i < std::min(n, at + length); ++i) row[i] = static_cast<std::uint8_t>(random_());
        }
        break;
      case 1:
        for (std::size_t i = Below(3); i < n; i += 2 + Below(3)) ++row[i];
        break;
      case 2:
        // Right at the farthest offset a command reaches, or anywhere beyond.
        if (n > 30003) row[30000 + Below(3) + (Below(2) ? Below(n - 30003) : 0)] ^= 0x41;
        if (Below(2)) row[Below(std::min<std::size_t>(n, 64))] ^= 0x10;
        break;
      default:
        break;
    }
    return row;
  }

 private:
  std::mt19937 random_;
};

TEST(RowMethodsReference, EncodersAndChoiceMatchThePlainRules) {
  RandomRows rows(20261214);
  std::vector<std::size_t> sizes = {1, 2, 3, 8, 9, 63, 64, 65, 127, 128, 129, 130, 191, 192, 193, 1000, 30031, 40000, 61000};
  for (int k = 0; k < 12; ++k) sizes.push_back(1 + rows.Below(700));
  for (const std::size_t n : sizes) {
    Row seed(n, 0);
    std::uint8_t method = kRowUnencoded, seed_is_zero = 1;
    for (int step = 0; step < 40; ++step) {
      const Row row = rows.Below(3) == 0 ? rows.Fresh(n) : rows.Changed(seed);
      SCOPED_TRACE(testing::Message() << "row of " << n << " bytes, step " << step);

      Row output(n);
      const std::optional<Row> delta = PlainDelta(row, seed);
      const std::int32_t delta_length = EncodeDeltaRow(row.data(), seed.data(), output.data(), static_cast<std::uint32_t>(n));
      if (delta) {
        ASSERT_EQ(delta_length, static_cast<std::int32_t>(delta->size()));
        ASSERT_EQ(Row(output.begin(), output.begin() + delta_length), *delta);
      } else {
        ASSERT_EQ(delta_length, -static_cast<std::int32_t>(n));
      }

      const Row packed = PlainPackBits(row);
      // The row length, or just around the codes' own length.
      const auto capacity =
          static_cast<std::uint32_t>(rows.Below(2) ? n : std::max<std::size_t>(packed.size() + rows.Below(3), 1) - 1);
      Row packed_output(std::max<std::size_t>(capacity, 1));
      const std::int32_t packed_length = EncodePackBits(row.data(), packed_output.data(), static_cast<std::uint32_t>(n), capacity);
      if (packed.size() <= capacity) {
        ASSERT_EQ(packed_length, static_cast<std::int32_t>(packed.size()));
        ASSERT_EQ(Row(packed_output.begin(), packed_output.begin() + packed_length), packed);
      } else {
        ASSERT_EQ(packed_length, -static_cast<std::int32_t>(n));
      }

      const Choice expected = PlainChoice(row, seed, method, seed_is_zero);
      ASSERT_EQ(FastChoice(row, seed, method, seed_is_zero), expected);
      seed = expected.seed;
      method = expected.method;
      seed_is_zero = expected.seed_is_zero;
    }
  }
}

TEST(RowMethodsReference, RunsAndGapsAroundOneCommandPerRun) {
  // Runs of equal length and equal gaps from a first offset: runs of up to 8 bytes fewer than 31 bytes apart
  // take one command each, counted without writing; one longer run or gap anywhere makes the row an ordinary
  // one. Both around the row's 64-byte words, across and inside them.
  for (const std::size_t n : {std::size_t{64}, std::size_t{200}, std::size_t{1003}}) {
    for (const std::size_t run : {1, 2, 7, 8, 9}) {
      for (const std::size_t gap : {1, 2, 29, 30, 31, 33}) {
        for (const std::size_t first : {0, 1, 29, 30, 31, 56, 57, 63}) {
          for (const std::size_t odd_one : {std::size_t{0}, n / 2}) {  // where one run is a byte longer
            SCOPED_TRACE(testing::Message() << n << " bytes, runs of " << run << " every " << gap << " from "
                                            << first << ", a longer run at " << odd_one);
            const Row seed(n, 0x40);
            Row row = seed;
            for (std::size_t at = first; at < n;) {
              const std::size_t length = run + (odd_one && at <= odd_one && odd_one < at + run + gap ? 1 : 0);
              for (std::size_t k = at; k < std::min(n, at + length); ++k) row[k] = static_cast<std::uint8_t>(k);
              at += length + gap;
            }
            Row output(n);
            const std::optional<Row> delta = PlainDelta(row, seed);
            const std::int32_t length =
                EncodeDeltaRow(row.data(), seed.data(), output.data(), static_cast<std::uint32_t>(n));
            if (delta) {
              ASSERT_EQ(length, static_cast<std::int32_t>(delta->size()));
              ASSERT_EQ(Row(output.begin(), output.begin() + length), *delta);
            } else {
              ASSERT_EQ(length, -static_cast<std::int32_t>(n));
            }
            ASSERT_EQ(FastChoice(row, seed, kRowDelta, 0), PlainChoice(row, seed, kRowDelta, 0));
          }
        }
      }
    }
  }
}

}  // namespace
