// Mask bits from mask samples and clip coordinates, as tables.

#include "banding/band_masks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jiv_gdi {
namespace {

// Rows of samples as digits, each row padded to 4 bytes as a band's rows are.
std::vector<std::uint8_t> Samples(const std::vector<std::string>& rows, std::uint32_t row_bytes) {
  std::vector<std::uint8_t> samples(row_bytes * rows.size(), 0xEE);
  for (std::size_t y = 0; y < rows.size(); ++y)
    for (std::size_t x = 0; x < rows[y].size(); ++x)
      samples[y * row_bytes + x] = static_cast<std::uint8_t>(rows[y][x] - '0');
  return samples;
}

TEST(BandMasks, MaskedSamplesClearTheirBitMostSignificantFirst) {
  struct Case {
    const char* name;
    std::vector<std::string> samples;
    bool bitonal;
    std::vector<std::uint8_t> first_bytes;  // the first byte of each mask row
    bool kept;
  } cases[] = {
      {"transparency in a palette band", {"14111111", "41111114"}, false, {0xBF, 0x7E}, true},
      {"nothing masked", {"11111111", "11111111"}, false, {0xFF, 0xFF}, false},
      {"bitonal band with a 0 sample", {"0411", "1111"}, true, {0xB0, 0xF0}, true},
      {"bitonal band without a 0 sample", {"1411", "1111"}, true, {0xB0, 0xF0}, false},
      {"every sample masked", {"4444", "4444"}, false, {0x00, 0x00}, true},
  };
  for (const Case& c : cases) {
    const auto width = static_cast<std::uint32_t>(c.samples[0].size());
    const std::vector<std::uint8_t> samples = Samples(c.samples, 8);
    const MaskBits mask = BuildMaskBits(samples.data(), 8, width, 2, c.bitonal);
    ASSERT_EQ(mask.rows.size(), 8u) << c.name;  // two rows of 4 bytes
    EXPECT_EQ(mask.rows[0], c.first_bytes[0]) << c.name;
    EXPECT_EQ(mask.rows[4], c.first_bytes[1]) << c.name;
    EXPECT_EQ(mask.kept, c.kept) << c.name;
  }
}

TEST(BandMasks, MaskRowsSpanWholeDoubleWords) {
  const std::vector<std::uint8_t> samples = Samples({std::string(40, '1') + "4"}, 44);
  const MaskBits mask = BuildMaskBits(samples.data(), 44, 41, 1, false);
  ASSERT_EQ(mask.rows.size(), 8u);
  EXPECT_EQ(mask.rows[4], 0xFF);
  EXPECT_EQ(mask.rows[5], 0x00);  // the 41st bit is masked, the padding stays clear
  EXPECT_TRUE(mask.kept);
}

TEST(BandMasks, ClipCoordinatesRoundHalvesUp) {
  const std::pair<float, std::int32_t> cases[] = {{2.5f, 3},   {2.49f, 2}, {0.49f, 0},  {-0.49f, 0}, {-0.5f, 0},
                                                  {-1.2f, -1}, {-1.5f, -1}, {-1.6f, -2}, {3e10f, 2147483647}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(ClipCoordinate(value), expected) << value;
}

}  // namespace
}  // namespace jiv_gdi
