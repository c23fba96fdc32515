#include "picture_art.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/gdi_handles.h"

namespace {

using picture::ParsePicture;
using picture::PictureError;

std::string PictureErrorOf(const std::string& source) {
  try {
    ParsePicture(source);
  } catch (const PictureError& error) {
    return error.what();
  }
  return "";
}

std::uint32_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t offset, int size = 4) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes.at(offset + static_cast<std::size_t>(i));
  return value;
}

constexpr char kTwoRows[] =
    "# a red dot on white, one corner clear\n"
    "size 3 2\n"
    "colour . transparent\n"
    "colour w FFFFFF\n"
    "colour r c42b1c\n"
    "pixels\n"
    "wr.\n"
    "www\n";

TEST(PictureArtTest, SourceGivesItsPixelsTopRowFirst) {
  const picture::Picture art = ParsePicture(kTwoRows);
  EXPECT_EQ(art.width, 3);
  EXPECT_EQ(art.height, 2);
  EXPECT_EQ(art.pixels, (std::vector<std::uint32_t>{0xFFFFFFFF, 0xFFC42B1C, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}));
}

TEST(PictureArtTest, FaultsNameTheirLine) {
  const struct {
    const char* source;
    const char* error;
  } cases[] = {
      {"size 0 4\n", "line 1: a side is a number from 1 to 4096"},
      {"size 2 4097\n", "line 1: a side is a number from 1 to 4096"},
      {"size 1 1\ncolour x 12345\n", "line 2: a colour is RRGGBB in hexadecimal or \"transparent\""},
      {"size 1 1\ncolour x 12345G\n", "line 2: a colour is RRGGBB in hexadecimal or \"transparent\""},
      {"size 1 1\ncolour x 123456\ncolour x 000000\n", "line 3: the character has a colour"},
      {"pixels\n", "line 1: expected \"size W H\", \"colour C RRGGBB\" or \"pixels\" after the size"},
      {"size 2 1\ncolour x 000000\npixels\nx\n", "line 4: a row holds 2 characters"},
      {"size 1 1\ncolour x 000000\npixels\ny\n", "line 4: no colour for 'y'"},
      {"size 1 2\ncolour x 000000\npixels\nx\n", "line 4: fewer rows than the size names"},
      {"size 1 1\ncolour x 000000\npixels\nx\nx\n", "line 5: more rows than the size names"},
  };
  for (const auto& c : cases) EXPECT_EQ(PictureErrorOf(c.source), c.error) << c.source;
}

TEST(PictureArtTest, IconHoldsColourAndMaskBottomUp) {
  const std::vector<std::uint8_t> file = picture::IconFile(ParsePicture(kTwoRows));
  EXPECT_EQ(WordAt(file, 0, 2), 0u);
  EXPECT_EQ(WordAt(file, 2, 2), 1u) << "an icon";
  EXPECT_EQ(WordAt(file, 4, 2), 1u) << "one image";
  EXPECT_EQ(file.at(6), 3);
  EXPECT_EQ(file.at(7), 2);
  EXPECT_EQ(WordAt(file, 12, 2), 32u);
  const std::size_t image = WordAt(file, 18);
  ASSERT_EQ(image, 22u);
  EXPECT_EQ(WordAt(file, 14), file.size() - image);
  EXPECT_EQ(WordAt(file, image + 4), 3u);
  EXPECT_EQ(WordAt(file, image + 8), 4u) << "colour and mask";
  EXPECT_EQ(WordAt(file, image + 14, 2), 32u);
  const std::size_t colours = image + 40;
  EXPECT_EQ(WordAt(file, colours), 0xFFFFFFFFu) << "the bottom row comes first";
  EXPECT_EQ(WordAt(file, colours + 12), 0xFFFFFFFFu);
  EXPECT_EQ(WordAt(file, colours + 16), 0xFFC42B1Cu);
  EXPECT_EQ(WordAt(file, colours + 20), 0u);
  const std::size_t mask = colours + 24;
  ASSERT_EQ(file.size(), mask + 8) << "two mask rows of four bytes";
  EXPECT_EQ(file.at(mask), 0x00) << "bottom row: all drawn";
  EXPECT_EQ(file.at(mask + 4), 0x20) << "top row: its third pixel is clear";
}

TEST(PictureArtTest, BitmapIsAPlatformReadableDib) {
  const picture::Picture art = ParsePicture("size 2 2\ncolour a 102030\ncolour b 405060\npixels\nab\nba\n");
  const std::vector<std::uint8_t> file = picture::BitmapFile(art);
  ASSERT_EQ(file.size(), 14u + 40u + 2u * 8u);
  EXPECT_EQ(WordAt(file, 2), file.size());
  const auto dib = winplat::BitmapObject::from_packed_dib(file.data() + 14, file.size() - 14);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib->header.biWidth, 2);
  EXPECT_EQ(dib->header.biHeight, 2);
  EXPECT_EQ(dib->header.biBitCount, 24);
  const std::vector<BYTE> bottomRow = {0x60, 0x50, 0x40, 0x30, 0x20, 0x10, 0, 0};
  EXPECT_EQ(std::vector<BYTE>(dib->bits.begin(), dib->bits.begin() + 8), bottomRow);
  EXPECT_THROW(picture::BitmapFile(ParsePicture(kTwoRows)), PictureError);
  EXPECT_THROW(picture::IconFile(ParsePicture("size 257 1\ncolour a 102030\npixels\n" + std::string(257, 'a') + "\n")),
               PictureError);
}

TEST(PictureArtTest, EightBitBitmapCarriesTheNamedColoursAsItsTable) {
  const picture::Picture art =
      ParsePicture("size 3 2\ndepth 8\ncolour a 102030\ncolour b 405060\ncolour c 102030\npixels\nabc\nbba\n");
  const std::vector<std::uint8_t> file = picture::BitmapFile(art);
  ASSERT_EQ(file.size(), 14u + 40u + 3u * 4u + 2u * 4u);
  EXPECT_EQ(WordAt(file, 10), 14u + 40u + 12u) << "the bits follow the table";
  const auto dib = winplat::BitmapObject::from_packed_dib(file.data() + 14, file.size() - 14);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib->header.biBitCount, 8);
  EXPECT_EQ(dib->header.biClrUsed, 3u);
  const std::vector<std::uint8_t> table(file.begin() + 54, file.begin() + 66);
  EXPECT_EQ(table, (std::vector<std::uint8_t>{0x30, 0x20, 0x10, 0, 0x60, 0x50, 0x40, 0, 0x30, 0x20, 0x10, 0}));
  // Bottom row first; 'c' names the colour of 'a' and takes its entry.
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 66, file.end()),
            (std::vector<std::uint8_t>{1, 1, 0, 0, 0, 1, 0, 0}));
}

}  // namespace
