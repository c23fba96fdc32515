// The PCL decoder: escape sequences, the row decompressions worked by hand, and raster graphics.

#include <gtest/gtest.h>

#include <string>

#include "print_decoders/pcl_decoder.h"
#include "print_decoders/row_decompression.h"
#include "print_decoders/tests/byte_strings.h"

namespace motor_testing {
namespace {

using decoder_testing::Bytes;

const std::string kEsc = "\x1b";

TEST(PclEscape, ParsesTheSequenceForms) {
  const auto commands = ParsePcl(kEsc + "E" + kEsc + "%-12345X" + kEsc + "*b2m3Wabc" + kEsc + "*v255a0b0c7I" +
                                 kEsc + "&a+720H" + kEsc + "*rC" + kEsc + "*t300h200V");
  std::vector<std::string> texts;
  for (const auto& c : commands) texts.push_back(c.Text());
  EXPECT_EQ(texts, (std::vector<std::string>{"E", "%-12345X", "*b2M", "*b3W", "*v255A", "*v0B", "*v0C", "*v7I",
                                             "&a+720H", "*rC", "*t300H", "*t200V"}));
  EXPECT_EQ(commands[3].data, "abc");
  EXPECT_EQ(commands[1].Number(), -12345);
  EXPECT_TRUE(commands[8].HasSign());
  EXPECT_EQ(commands[8].Number(), 720);
  EXPECT_EQ(commands[9].Name(), "*rC");
  EXPECT_TRUE(commands[11].data.empty());  // V carries data only for raster planes
}

TEST(PclEscape, ImageConfigurationCarriesItsBytes) {
  const auto commands = ParsePcl(kEsc + "*v6W" + Bytes({0, 3, 0, 8, 8, 8}));
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].data, Bytes({0, 3, 0, 8, 8, 8}));
}

TEST(PclEscape, MalformedSequencesFail) {
  for (const std::string& stream : {kEsc, kEsc + "*r", kEsc + "*b10Wabc", kEsc + "*r1" + Bytes({1}),
                                    kEsc + Bytes({5}), std::string("x")})
    EXPECT_THROW(ParsePcl(stream), DecodeError);
}

TEST(RowDecompression, PackBits) {
  struct Case {
    std::string data;
    std::size_t row_bytes;
    std::string row;
  };
  const Case cases[] = {
      // The classic example: runs and literals in turn.
      {Bytes({0xFE, 0xAA, 0x02, 0x80, 0x00, 0x2A, 0xFD, 0xAA, 0x03, 0x80, 0x00, 0x2A, 0x22, 0xF7, 0xAA}), 24,
       Bytes({0xAA, 0xAA, 0xAA, 0x80, 0x00, 0x2A, 0xAA, 0xAA, 0xAA, 0xAA, 0x80, 0x00, 0x2A, 0x22, 0xAA, 0xAA,
              0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA})},
      {Bytes({0x00, 0x05}), 4, Bytes({5, 0, 0, 0})},  // a short row ends in zeros
      {Bytes({0x80, 0x00, 0x07}), 2, Bytes({7, 0})},  // 128 is a no-op
      {Bytes({0x81, 0x09}), 128, std::string(128, '\x09')},
      {"", 3, Bytes({0, 0, 0})},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodePackBits(c.data, c.row_bytes), c.row);
  EXPECT_THROW(DecodePackBits(Bytes({0xFD, 0x01}), 3), DecodeError);  // four bytes into three
  EXPECT_THROW(DecodePackBits(Bytes({0x02, 0x01}), 8), DecodeError);  // literal cut short
  EXPECT_THROW(DecodePackBits(Bytes({0xFD}), 8), DecodeError);        // repeat without its byte
}

TEST(RowDecompression, DeltaRow) {
  struct Case {
    std::string data;
    std::string seed;
    std::string row;
  };
  const std::string zeros(10, '\0');
  std::string at31 = std::string(40, '\0');
  at31[31] = 0x11;
  std::string at286 = std::string(300, '\0');
  at286[286] = 0x22;
  std::string at414 = std::string(420, '\0');
  at414[414] = 0x33;
  const Case cases[] = {
      {Bytes({0x02, 0xF0}), Bytes({0x00, 0xFF, 0x00, 0x00, 0x00}), Bytes({0x00, 0xFF, 0xF0, 0x00, 0x00})},
      // Two runs; the second offset counts from the byte after the first run.
      {Bytes({0x21, 0xAA, 0xBB, 0x01, 0xCC}), zeros, Bytes({0, 0xAA, 0xBB, 0, 0xCC, 0, 0, 0, 0, 0})},
      {Bytes({0xE0, 1, 2, 3, 4, 5, 6, 7, 8}), zeros, Bytes({1, 2, 3, 4, 5, 6, 7, 8, 0, 0})},
      {Bytes({0x1F, 0x00, 0x11}), std::string(40, '\0'), at31},
      {Bytes({0x1F, 0xFF, 0x00, 0x22}), std::string(300, '\0'), at286},
      {Bytes({0x1F, 0xFF, 0x80, 0x33}), std::string(420, '\0'), at414},
      {"", Bytes({1, 2, 3}), Bytes({1, 2, 3})},  // no data repeats the seed
  };
  for (const Case& c : cases) EXPECT_EQ(ApplyDeltaRow(c.data, c.seed), c.row);
  EXPECT_THROW(ApplyDeltaRow(Bytes({0x29, 1, 2}), zeros), DecodeError);  // the second byte lands past the row
  EXPECT_THROW(ApplyDeltaRow(Bytes({0x20, 1}), zeros), DecodeError);     // replacement cut short
  EXPECT_THROW(ApplyDeltaRow(Bytes({0x1F, 0xFF}), zeros), DecodeError);  // offset cut short
}

TEST(RowDecompression, UnencodedAndRunLength) {
  EXPECT_EQ(DecodeUnencoded("ab", 4), std::string("ab\0\0", 4));
  EXPECT_THROW(DecodeUnencoded("abcde", 4), DecodeError);
  EXPECT_EQ(DecodeRunLength(Bytes({2, 7, 0, 9}), 5), Bytes({7, 7, 7, 9, 0}));
  EXPECT_THROW(DecodeRunLength(Bytes({2}), 5), DecodeError);
}

RasterDecoder Decode(const std::string& stream) {
  RasterDecoder raster;
  for (const PclCommand& command : ParsePcl(stream)) raster.Process(command);
  return raster;
}

TEST(RasterDecoding, PerRowMethodsAndSeeds) {
  const RasterDecoder raster =
      Decode(kEsc + "*r16S" + kEsc + "*r3T" + kEsc + "*r1A" + kEsc + "*b2W" + Bytes({0xF0, 0x0F}) + kEsc + "*b3m0W" +
             kEsc + "*b2m2W" + Bytes({0xFF, 0xAA}) + kEsc + "*rC" + kEsc + "*b5Y" + kEsc + "*r1A" + kEsc +
             "*b3m2W" + Bytes({0x00, 0x11}) + kEsc + "*rC");
  const auto& rows = raster.rows();
  ASSERT_EQ(rows.size(), 4u);
  const std::int64_t ys[] = {0, 1, 2, 8};
  const std::string bytes[] = {Bytes({0xF0, 0x0F}), Bytes({0xF0, 0x0F}), Bytes({0xAA, 0xAA}), Bytes({0x11, 0x00})};
  const int methods[] = {0, 3, 2, 3};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].y, ys[i]) << i;
    EXPECT_EQ(rows[i].planes, std::vector<std::string>{bytes[i]}) << i;
    EXPECT_EQ(rows[i].method, methods[i]) << i;
  }
  ASSERT_EQ(raster.blocks().size(), 2u);
  EXPECT_EQ(raster.blocks()[0].height, 3);
  EXPECT_EQ(raster.blocks()[0].rows, 3);
  EXPECT_EQ(raster.blocks()[0].start_mode, 1);
  EXPECT_TRUE(raster.blocks()[1].ended);
  EXPECT_EQ(raster.blocks()[1].first_y, 8);
}

TEST(RasterDecoding, AdaptiveBlocksStartFromAZeroSeed) {
  const std::string first_block = Bytes({0, 0, 8}) + "12345678" + Bytes({5, 0, 2}) + Bytes({4, 0, 1}) +
                                  Bytes({3, 0, 2, 0x00, 'A'});
  const std::string second_block = Bytes({3, 0, 2, 0x01, 'B'});
  const RasterDecoder raster =
      Decode(kEsc + "*v6W" + Bytes({0, 1, 8, 8, 8, 8}) + kEsc + "*r8S" + kEsc + "*r1A" + kEsc + "*b5m" +
             std::to_string(first_block.size()) + "W" + first_block + kEsc + "*b" +
             std::to_string(second_block.size()) + "W" + second_block + kEsc + "*rC");
  const auto& rows = raster.rows();
  ASSERT_EQ(rows.size(), 6u);
  const std::string zero(8, '\0');
  const std::string expected[] = {"12345678", "12345678", "12345678", zero,
                                  "A" + std::string(7, '\0'), std::string("\0B", 2) + std::string(6, '\0')};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].y, static_cast<std::int64_t>(i));
    EXPECT_EQ(rows[i].planes[0], expected[i]) << i;
  }
}

TEST(RasterDecoding, BlockOfUnencodedRowsWithItsWidth) {
  const std::string rows_data = Bytes({0, 0, 0, 2}) + Bytes({255, 0, 0, 0, 255, 0}) + Bytes({0, 0, 255, 1, 2, 3});
  const RasterDecoder raster = Decode(kEsc + "*v6W" + Bytes({0, 3, 0, 8, 8, 8}) + kEsc + "*r2S" + kEsc + "*r1A" +
                                      kEsc + "*b4m" + std::to_string(rows_data.size()) + "W" + rows_data + kEsc + "*rC");
  ASSERT_EQ(raster.rows().size(), 2u);
  EXPECT_EQ(raster.rows()[1].planes[0], Bytes({0, 0, 255, 1, 2, 3}));
  const RgbImage image = RenderRaster(raster, 3, 3);
  EXPECT_EQ(image.At(0, 0), (std::array<std::uint8_t, 3>{255, 0, 0}));
  EXPECT_EQ(image.At(1, 0), (std::array<std::uint8_t, 3>{0, 255, 0}));
  EXPECT_EQ(image.At(0, 1), (std::array<std::uint8_t, 3>{0, 0, 255}));
  EXPECT_EQ(image.At(1, 1), (std::array<std::uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(image.At(2, 0), (std::array<std::uint8_t, 3>{255, 255, 255}));  // beyond the rows
  EXPECT_EQ(image.At(0, 2), (std::array<std::uint8_t, 3>{255, 255, 255}));
}

TEST(RasterDecoding, PaletteEntriesColourIndexedPixels) {
  const RasterDecoder raster = Decode(kEsc + "*v6W" + Bytes({0, 1, 8, 8, 8, 8}) + kEsc + "*v0a0b0c0i9a8b7c1I" +
                                      kEsc + "*r3S" + kEsc + "*r1A" + kEsc + "*b3W" + Bytes({1, 0, 2}) + kEsc + "*rC");
  const RgbImage image = RenderRaster(raster, 3, 1);
  EXPECT_EQ(image.At(0, 0), (std::array<std::uint8_t, 3>{9, 8, 7}));
  EXPECT_EQ(image.At(1, 0), (std::array<std::uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(image.At(2, 0), (std::array<std::uint8_t, 3>{0, 0, 0}));  // an entry never set
}

TEST(RasterDecoding, PlanesOfSimpleColour) {
  const RasterDecoder raster = Decode(kEsc + "*r3U" + kEsc + "*r8S" + kEsc + "*r1A" + kEsc + "*b1V" + Bytes({0x80}) +
                                      kEsc + "*b1W" + Bytes({0xC0}) + kEsc + "*rC");
  ASSERT_EQ(raster.rows().size(), 1u);
  ASSERT_EQ(raster.rows()[0].planes.size(), 3u);
  EXPECT_EQ(raster.rows()[0].planes[2], Bytes({0}));  // the plane not sent
  const RgbImage image = RenderRaster(raster, 2, 1);
  EXPECT_EQ(image.At(0, 0), (std::array<std::uint8_t, 3>{255, 255, 0}));
  EXPECT_EQ(image.At(1, 0), (std::array<std::uint8_t, 3>{0, 255, 0}));
}

TEST(RasterDecoding, OneBitDefaultsToBlackOnWhite) {
  const RasterDecoder raster = Decode(kEsc + "*r8S" + kEsc + "*r1A" + kEsc + "*b1W" + Bytes({0x40}) + kEsc + "*rC");
  const RgbImage image = RenderRaster(raster, 2, 1);
  EXPECT_EQ(image.At(0, 0), (std::array<std::uint8_t, 3>{255, 255, 255}));
  EXPECT_EQ(image.At(1, 0), (std::array<std::uint8_t, 3>{0, 0, 0}));
}

TEST(RasterDecoding, PenOriginsAndPages) {
  RasterDecoder raster = Decode(kEsc + "%1A" + kEsc + "*r8S" + kEsc + "*r1A" + kEsc + "*b1W" + Bytes({1}) + kEsc +
                                "*rC" + kEsc + "%0A" + kEsc + "*r1A" + kEsc + "*b1W" + Bytes({2}) + kEsc + "*rC" +
                                kEsc + "%1A" + kEsc + "*r1A" + kEsc + "*b1W" + Bytes({3}));
  raster.StartPage();
  raster.Process(ParsePcl(kEsc + "*b1W" + Bytes({4}))[0]);
  const auto& rows = raster.rows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ((std::vector<int>{rows[0].origin, rows[1].origin, rows[2].origin, rows[3].origin}),
            (std::vector<int>{1, 1, 2, 0}));
  EXPECT_EQ((std::vector<std::int64_t>{rows[0].y, rows[1].y, rows[2].y, rows[3].y}),
            (std::vector<std::int64_t>{0, 1, 0, 0}));
  EXPECT_EQ(rows[3].page, 1);
  EXPECT_EQ(raster.blocks().back().start_mode, -1);  // data outside a block starts one
}

TEST(RasterDecoding, MalformedRasterFails) {
  const std::string cases[] = {
      kEsc + "*r1A" + kEsc + "*b1W" + Bytes({1}),                                         // no raster width
      kEsc + "*r8S" + kEsc + "*b2m2W" + Bytes({0xFD, 1}),                                 // four bytes into one
      kEsc + "*r8S" + kEsc + "*b5m2W" + Bytes({0, 0}),                                    // adaptive entry cut short
      kEsc + "*r8S" + kEsc + "*b5m3W" + Bytes({7, 0, 1}),                                 // adaptive kind 7
      kEsc + "*r8S" + kEsc + "*b5m5W" + Bytes({0, 0, 4, 1, 2}),                           // row past the block
      kEsc + "*v6W" + Bytes({0, 3, 0, 8, 8, 8}) + kEsc + "*b4m9W" + Bytes({0, 0, 0, 2, 1, 2, 3, 4, 5}),  // part row
      kEsc + "*b9M",
      kEsc + "*r8S" + kEsc + "*b1V" + Bytes({1}) + kEsc + "*b1V" + Bytes({1}),            // a second plane of one
  };
  for (const std::string& stream : cases) EXPECT_THROW(Decode(stream), DecodeError) << stream.size();
}

}  // namespace
}  // namespace motor_testing
