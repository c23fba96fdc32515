// The row encoder on a device: per-row commands, adaptive blocks and the one-block method, byte for byte
// where the sequence is short and through the PCL raster decoder for long runs of rows of every kind.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "output/output_stream.h"
#include "raster/row_encoder.h"
#include "raster_device.h"

namespace {

using raster_testing::Bytes;
using Row = std::vector<std::uint8_t>;

class RowEncoderTest : public raster_testing::RasterDeviceTest {
 protected:
  void SetUp() override { StartDevice({}); }

  void SetAdaptive(bool adaptive) {
    if (adaptive) {
      pdev()->Definition->MFlags |= kModelAdaptiveOnePlane;
    } else {
      pdev()->Definition->MFlags &= ~kModelAdaptiveOnePlane;
    }
  }

  // The rows through one encoder, rows of `pixels` at 8 bits.
  std::string Encode(const std::vector<Row>& rows, std::uint32_t pixels) {
    RowEncoder encoder;
    BeginRowCompression(pdev(), &encoder, pixels, static_cast<std::uint32_t>(rows.size()), 8);
    for (const Row& row : rows) {
      EXPECT_TRUE(encoder.StateBits & kEncoderAcceptsRows);
      EXPECT_EQ(WriteCompressedRow(pdev(), row.data(), &encoder), 1);
    }
    EXPECT_FALSE(encoder.StateBits & kEncoderAcceptsRows);
    EndRowCompression(pdev(), &encoder);
    EXPECT_EQ(encoder.WorkBuffer, nullptr);
    return TakeOutput();
  }

  // The rows as a raster block of 8-bit indexed pixels, decoded again.
  std::vector<std::string> RoundTrip(const std::vector<Row>& rows) {
    const auto pixels = static_cast<std::int32_t>(rows.front().size());
    WriteImageConfig(pdev(), 1, 8);
    WriteRasterWidth(pdev(), pixels);
    BeginRasterGraphics(pdev(), static_cast<int>(rows.size()));
    std::string stream = Encode(rows, static_cast<std::uint32_t>(pixels));
    EndRasterGraphics(pdev());
    stream += TakeOutput();
    const motor_testing::RasterDecoder decoder = raster_testing::DecodeRaster(stream);
    std::vector<std::string> decoded;
    for (const motor_testing::RasterRow& row : decoder.rows()) decoded.push_back(row.planes.at(0));
    return decoded;
  }
};

std::string Text(const Row& row) { return std::string(row.begin(), row.end()); }

Row Filled(std::size_t size, int value) { return Row(size, static_cast<std::uint8_t>(value)); }

TEST_F(RowEncoderTest, PerRowCommandsAnnounceOnlyChangedMethods) {
  SetAdaptive(false);
  const Row ones = Filled(16, 0x11);
  Row changed = ones;
  changed[3] = 0x22;
  const Row zero = Filled(16, 0);
  const std::string expected = "\033*b2m2W" + Bytes({0xF1, 0x11})  // PackBits: one repeat
                               + "\033*b3m0W"                      // the same row again: empty delta row
                               + "\033*b2W" + Bytes({0x03, 0x22})  // one byte replaced
                               + "\033*b0m0W"                      // a zero row
                               + "\033*b0W";                       // and another on a zero seed
  EXPECT_EQ(Encode({ones, ones, changed, zero, zero}, 16), expected);
}

TEST_F(RowEncoderTest, AdaptiveBlockGathersEmptyAndDuplicateRows) {
  SetAdaptive(true);
  const Row ones = Filled(16, 0x11);
  const Row zero = Filled(16, 0);
  const std::string entries = Bytes({2, 0, 2, 0xF1, 0x11, 5, 0, 2, 4, 0, 2});
  EXPECT_EQ(Encode({ones, ones, ones, zero, zero}, 16), "\033*b5m11W" + entries);
}

TEST_F(RowEncoderTest, ShortRowsGoOutAsOneUnencodedBlock) {
  struct Case {
    bool adaptive;
    std::uint32_t pixels;
    bool one_block;
  };
  const Case cases[] = {{false, 8, true}, {false, 9, false}, {true, 4, true}, {true, 5, false}};
  for (const Case& c : cases) {
    SetAdaptive(c.adaptive);
    const std::vector<Row> rows = {Filled(c.pixels, 1), Filled(c.pixels, 2), Filled(c.pixels, 0)};
    const std::string output = Encode(rows, c.pixels);
    const std::string header = "\033*b4m" + std::to_string(3 * c.pixels + 4) + "W" +
                               Bytes({0, 0, 0, static_cast<int>(c.pixels)});
    if (c.one_block) {
      EXPECT_EQ(output, header + Text(rows[0]) + Text(rows[1]) + Text(rows[2])) << c.pixels;
    } else {
      EXPECT_FALSE(output.starts_with("\033*b4m")) << c.pixels;
    }
  }
}

// Rows of the kinds a page holds, with repeats, zero rows and slight changes in between.
std::vector<Row> PageOfRows(std::size_t width, std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<Row> rows;
  Row previous(width, 0);
  while (rows.size() < count) {
    Row row(width, 0);
    switch (random() % 7) {
      case 0:
        for (auto& byte : row) byte = static_cast<std::uint8_t>(random());
        break;
      case 1:
        row = previous;
        break;
      case 2:
        break;  // zero
      case 3:
        row = previous;
        for (int i = 0; i < 5; ++i) row[random() % width] = static_cast<std::uint8_t>(random());
        break;
      case 4:
        for (std::size_t i = 0; i < width; ++i) row[i] = static_cast<std::uint8_t>(i * 255 / width);
        break;
      case 5:
        for (std::size_t i = 0; i < width; ++i) row[i] = (i / 50) % 2 ? 0xFF : static_cast<std::uint8_t>(random() % 3);
        break;
      default:
        row.assign(width, 0xFF);
        row[random() % width] = 0;
        break;
    }
    rows.push_back(row);
    previous = row;
  }
  return rows;
}

TEST_F(RowEncoderTest, RowsOfEveryKindDecodeToThemselves) {
  struct Case {
    bool adaptive;
    std::size_t width, rows;
  };
  // Adaptive blocks close when full (3000-byte rows), and some rows exceed any block (40000 bytes).
  const Case cases[] = {{false, 100, 200}, {true, 100, 200}, {false, 3000, 60}, {true, 3000, 60},
                        {true, 40000, 12}, {true, 6, 30},    {false, 5, 30}};
  for (const Case& c : cases) {
    SetAdaptive(c.adaptive);
    const std::vector<Row> rows = PageOfRows(c.width, c.rows, static_cast<unsigned>(c.width + c.rows));
    const std::vector<std::string> decoded = RoundTrip(rows);
    ASSERT_EQ(decoded.size(), rows.size()) << c.width;
    for (std::size_t i = 0; i < rows.size(); ++i) ASSERT_EQ(decoded[i], Text(rows[i])) << c.width << " row " << i;
  }
}

TEST_F(RowEncoderTest, OnlyTheFirstAdaptiveBlockCarriesItsMethod) {
  SetAdaptive(true);
  const std::vector<Row> rows = PageOfRows(3000, 150, 7);
  const std::string output = Encode(rows, 3000);
  std::size_t blocks = 0, announced = 0;
  for (const motor_testing::PclCommand& command : motor_testing::ParsePcl(output)) {
    if (command.Name() == "*bW") {
      ++blocks;
      EXPECT_LE(command.data.size(), 32751u + 3u);
    }
    if (command.Name() == "*bM") ++announced;
  }
  EXPECT_GT(blocks, 2u);
  EXPECT_EQ(announced, 1u);
  EXPECT_TRUE(output.starts_with("\033*b5m"));
}

TEST_F(RowEncoderTest, RowTooLongForABlockSwitchesToPerRowCommands) {
  SetAdaptive(true);
  Row noise(40000);
  std::mt19937 random(1);
  for (auto& byte : noise) byte = static_cast<std::uint8_t>(random() | 1);
  const Row small = Filled(40000, 7);
  const std::string output = Encode({small, noise, small}, 40000);
  // The first row opens a block; the noise closes it and goes out on its own, and so does every later row.
  EXPECT_TRUE(output.starts_with("\033*b5m")) << output.substr(0, 10);
  EXPECT_NE(output.find("\033*b0m40000W"), std::string::npos);
  EXPECT_NE(output.find("\033*b2m"), std::string::npos);
}

TEST_F(RowEncoderTest, FailedJobTakesRowsWithoutSendingThem) {
  for (const bool adaptive : {false, true}) {
    SetAdaptive(adaptive);
    pdev()->Flags |= kJobFailed;
    RowEncoder encoder;
    BeginRowCompression(pdev(), &encoder, 100, 5, 8);
    const Row row = Filled(100, 3);
    EXPECT_EQ(WriteCompressedRow(pdev(), row.data(), &encoder), 1);
    EXPECT_FALSE(encoder.StateBits & kEncoderAcceptsRows);
    EndRowCompression(pdev(), &encoder);
    pdev()->Flags &= ~kJobFailed;
    EXPECT_EQ(TakeOutput(), "");
  }
}

}  // namespace
