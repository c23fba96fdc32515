// Delta row and PackBits against hand-worked bytes and, on rows of many kinds, against the decoders written
// from the PCL definitions; the choice between the methods.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "raster/row_encoder.h"
#include "print_decoders/row_decompression.h"

namespace {

using Row = std::vector<std::uint8_t>;

std::string Text(const Row& bytes) { return std::string(bytes.begin(), bytes.end()); }
std::string Text(const std::uint8_t* bytes, std::int32_t length) {
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

Row Bytes(std::initializer_list<int> values) {
  Row row;
  for (int v : values) row.push_back(static_cast<std::uint8_t>(v));
  return row;
}

Row Concat(std::initializer_list<Row> parts) {
  Row row;
  for (const Row& part : parts) row.insert(row.end(), part.begin(), part.end());
  return row;
}

std::string Delta(const Row& row, const Row& seed) {
  Row output(row.size());
  const std::int32_t length = EncodeDeltaRow(row.data(), seed.data(), output.data(), static_cast<std::uint32_t>(row.size()));
  if (length < 0) return "failed " + std::to_string(length);
  return Text(output.data(), length);
}

std::string PackBits(const Row& row, std::uint32_t capacity = 0) {
  Row output(row.size() * 2 + 16);
  const auto bytes = static_cast<std::uint32_t>(row.size());
  const std::int32_t length = EncodePackBits(row.data(), output.data(), bytes, capacity ? capacity : bytes * 2 + 16);
  if (length < 0) return "failed " + std::to_string(length);
  return Text(output.data(), length);
}

TEST(DeltaRowEncoding, HandWorkedCommands) {
  const Row seed(400, 0);
  struct Case {
    const char* what;
    Row row;
    Row encoded;
  };
  Row at_31 = seed;
  at_31[31] = 7;
  Row at_286 = seed;
  at_286[286] = 9;
  Row nine_run = seed;
  for (int i = 2; i < 11; ++i) nine_run[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  Row two_runs = seed;
  two_runs[0] = 1;
  two_runs[1] = 2;
  two_runs[5] = 3;
  Row at_end = seed;
  at_end[399] = 4;
  const Case cases[] = {
      {"offset 31 adds one byte 0", at_31, Bytes({31, 0, 7})},
      {"offset 286 adds 255 and 0", at_286, Bytes({31, 255, 0, 9})},
      {"a run ends after 8 bytes", nine_run, Bytes({0xE2, 2, 3, 4, 5, 6, 7, 8, 9, 0x00, 10})},
      {"offsets count from the last run's end", two_runs, Bytes({0x20, 1, 2, 3, 3})},
      {"the last byte", at_end, Concat({Bytes({31}), Row(1, 255), Bytes({113, 4})})},
  };
  for (const Case& c : cases) EXPECT_EQ(Delta(c.row, seed), Text(c.encoded)) << c.what;
}

TEST(DeltaRowEncoding, EqualRowIsEmptyAndOverlongEncodingFails) {
  const Row seed = Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  EXPECT_EQ(Delta(seed, seed), "");
  Row inverted = seed;
  for (auto& byte : inverted) byte ^= 0xFF;
  EXPECT_EQ(Delta(inverted, seed), "failed -10");  // nine bytes for the first eight, three for the last two
}

TEST(DeltaRowEncoding, FarDifferenceRestartsAtOffset29999) {
  const Row seed(40000, 5);
  Row row = seed;
  row[35000] = 6;
  const std::string encoded = Delta(row, seed);
  // 29999 = 31 + 117 * 255 + 133: a forced run of 8 seed bytes, then the real difference 4993 further on.
  std::string expected = Text(Concat({Bytes({0xE0 | 31}), Row(117, 255), Bytes({133}), Row(8, 5)}));
  expected += Text(Concat({Bytes({31}), Row(19, 255), Bytes({117, 6})}));
  EXPECT_EQ(encoded, expected);
  EXPECT_EQ(motor_testing::ApplyDeltaRow(encoded, Text(seed)), Text(row));
}

TEST(PackBitsEncoding, HandWorkedCodes) {
  struct Case {
    const char* what;
    Row row;
    Row encoded;
  };
  const Case cases[] = {
      {"129 equal bytes: a 128 repeat, the last starts a literal", Concat({Row(129, 7), Bytes({1, 2})}),
       Bytes({129, 7, 2, 7, 1, 2})},
      {"130 equal bytes leave two for the literal", Row(130, 7), Bytes({129, 7, 1, 7, 7})},
      {"131 equal bytes are two repeats", Row(131, 7), Bytes({129, 7, 254, 7})},
      {"pairs stay literal", Bytes({1, 1, 2, 2, 3}), Bytes({4, 1, 1, 2, 2, 3})},
      {"trailing zeros are left out", Bytes({5, 6, 0, 0, 0, 0}), Bytes({1, 5, 6})},
      {"a trailing zero pair is left out too", Bytes({5, 6, 7, 0, 0}), Bytes({2, 5, 6, 7})},
      {"zeros inside the row are encoded", Bytes({0, 0, 0, 4}), Bytes({254, 0, 0, 4})},
      {"a run at the end", Bytes({9, 3, 3, 3}), Bytes({0, 9, 254, 3})},
  };
  for (const Case& c : cases) EXPECT_EQ(PackBits(c.row), Text(c.encoded)) << c.what;
}

TEST(PackBitsEncoding, LongLiteralsComeInPiecesOf128) {
  Row row(300);
  for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<std::uint8_t>(i * 7 + 1);
  const std::string encoded = PackBits(row);
  ASSERT_EQ(encoded.size(), 303u);
  EXPECT_EQ(static_cast<std::uint8_t>(encoded[0]), 127);
  EXPECT_EQ(static_cast<std::uint8_t>(encoded[129]), 127);
  EXPECT_EQ(static_cast<std::uint8_t>(encoded[258]), 43);
}

TEST(PackBitsEncoding, AllZeroRowIsEmptyAndCapacityIsKept) {
  EXPECT_EQ(PackBits(Row(64, 0)), "");
  EXPECT_EQ(PackBits(Row(1, 0)), "");
  const Row literal = Bytes({1, 2, 3, 4, 5, 6});
  EXPECT_EQ(PackBits(literal, 7), Text(Bytes({5, 1, 2, 3, 4, 5, 6})));
  EXPECT_EQ(PackBits(literal, 6), "failed -6");
  EXPECT_EQ(PackBits(Row(50, 3), 1), "failed -50");
}

// Rows of the kinds a page holds, each followed by a slight change of itself.
std::vector<Row> RowsOfManyKinds() {
  std::mt19937 random(42);
  std::vector<Row> rows;
  for (std::size_t size : {1u, 2u, 3u, 7u, 8u, 9u, 17u, 255u, 1000u, 4099u}) {
    Row noise(size), runs(size), gradient(size), sparse(size, 0xFF);
    for (std::size_t i = 0; i < size; ++i) {
      noise[i] = static_cast<std::uint8_t>(random());
      runs[i] = static_cast<std::uint8_t>((i / (1 + random() % 9)) % 3 == 0 ? 0 : i / 5);
      gradient[i] = static_cast<std::uint8_t>(i / 3);
      if (random() % 40 == 0) sparse[i] = 0;
    }
    for (Row* row : {&noise, &runs, &gradient, &sparse}) {
      rows.push_back(*row);
      Row changed = *row;
      changed[random() % size] ^= 0x5A;
      rows.push_back(changed);
    }
    rows.push_back(Row(size, 0));
    rows.push_back(Row(size, 0xFF));
  }
  return rows;
}

TEST(RowMethods, RoundTripThroughTheDecoders) {
  const std::vector<Row> rows = RowsOfManyKinds();
  Row seed(rows.front().size(), 0);
  for (const Row& row : rows) {
    if (seed.size() != row.size()) seed.assign(row.size(), 0);
    const std::string packed = PackBits(row);
    ASSERT_FALSE(packed.starts_with("failed"));
    EXPECT_EQ(motor_testing::DecodePackBits(packed, row.size()), Text(row)) << row.size();
    const std::string delta = Delta(row, seed);
    if (!delta.starts_with("failed")) {
      EXPECT_EQ(motor_testing::ApplyDeltaRow(delta, Text(seed)), Text(row)) << row.size();
      EXPECT_LE(delta.size(), row.size());
    }
    seed = row;
  }
}

TEST(RowChoice, ShortestMethodWinsAndTheSeedFollows) {
  const std::vector<Row> rows = RowsOfManyKinds();
  for (std::size_t first = 0; first + 1 < rows.size(); ++first) {
    const Row& row = rows[first + 1];
    const auto bytes = static_cast<std::uint32_t>(row.size());
    if (rows[first].size() != row.size()) continue;
    Row seed = rows[first], output(bytes);
    std::uint8_t method = kRowPackBits, seed_is_zero = 0;
    const Row seed_before = seed;
    const std::int32_t length =
        ChooseRowEncoding(row.data(), seed.data(), output.data(), bytes, &method, &seed_is_zero);
    const std::string packed = PackBits(row, bytes);
    const std::string delta = Delta(row, seed_before);
    if (length > 0) {
      const std::string chosen = Text(output.data(), length);
      if (method == kRowPackBits) {
        EXPECT_EQ(chosen, packed);
        if (!delta.starts_with("failed")) {
          EXPECT_LE(packed.size(), delta.size());
        }
      } else {
        ASSERT_EQ(method, kRowDelta);
        EXPECT_EQ(chosen, delta);
        EXPECT_TRUE(packed.starts_with("failed") || packed.size() > delta.size());
      }
      EXPECT_EQ(seed, row);
      EXPECT_EQ(seed_is_zero, 0);
    } else if (length < 0) {
      EXPECT_EQ(length, -static_cast<std::int32_t>(bytes));
      EXPECT_EQ(method, kRowUnencoded);
      EXPECT_EQ(seed, row);
    }
  }
}

TEST(RowChoice, EmptyRowsAnswerZero) {
  struct Case {
    const char* what;
    Row row, seed;
    std::uint8_t seed_is_zero, method_before, method, seed_is_zero_after;
  };
  const Row zero(16, 0), ones(16, 1);
  const Case cases[] = {
      {"zero row on a zero seed: an empty unencoded row", zero, zero, 1, kRowPackBits, kRowUnencoded, 1},
      {"row equal to its seed: an empty delta row", ones, ones, 0, kRowPackBits, kRowDelta, 0},
      {"zero row after another: the delta method falls back to unencoded", zero, ones, 0, kRowDelta,
       kRowUnencoded, 1},
      {"zero row after another keeps PackBits", zero, ones, 0, kRowPackBits, kRowPackBits, 1},
  };
  for (const Case& c : cases) {
    Row seed = c.seed, output(16);
    std::uint8_t method = c.method_before, seed_is_zero = c.seed_is_zero;
    EXPECT_EQ(ChooseRowEncoding(c.row.data(), seed.data(), output.data(), 16, &method, &seed_is_zero),
              0)
        << c.what;
    EXPECT_EQ(method, c.method) << c.what;
    EXPECT_EQ(seed_is_zero, c.seed_is_zero_after) << c.what;
    EXPECT_EQ(seed, c.seed_is_zero_after ? zero : c.seed) << c.what;
  }
}

TEST(RowChoice, TieGoesToPackBits) {
  // Delta: one command and four bytes; PackBits: one count and four literal bytes.
  const Row seed = Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  const Row row = Bytes({1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0});
  Row copy = seed, output(12);
  std::uint8_t method = 0, seed_is_zero = 1;
  EXPECT_EQ(ChooseRowEncoding(row.data(), copy.data(), output.data(), 12, &method, &seed_is_zero), 5);
  EXPECT_EQ(method, kRowPackBits);
  EXPECT_EQ(Text(output.data(), 5), Text(Bytes({3, 1, 2, 3, 4})));
}

}  // namespace
