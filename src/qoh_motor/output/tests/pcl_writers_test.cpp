// PCL commands in the stream: raster graphics, language switches, image configuration, palette entries and
// relative cursor moves.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "output/output_stream.h"
#include "output_device.h"

namespace {

using output_testing::Bytes;

class PclWriters : public output_testing::OutputDeviceTest {};

TEST_F(PclWriters, RasterGraphicsStartAndEndOnce) {
  WriteRasterWidth(pdev(), 4800);
  BeginRasterGraphics(pdev(), 50);
  BeginRasterGraphics(pdev(), 60);
  EXPECT_EQ(pdev()->RasterGraphicsOn, 1);
  EndRasterGraphics(pdev());
  EndRasterGraphics(pdev());
  EXPECT_EQ(pdev()->RasterGraphicsOn, 0);
  EnterPclMode(pdev());
  EnterHpglMode(pdev());
  EXPECT_EQ(Output(), "\033*r4800S\033*r50T\033*r1A\033*rC\033%0A\033%0B");
}

TEST_F(PclWriters, ImageConfiguration) {
  struct Case {
    int kind;
    int bits;
    std::string bytes;
  };
  const std::string v6w = "\033*v6W";
  const Case cases[] = {
      {3, 1, "\033*r1U"},
      {3, 8, "\033*r3U"},
      {0, 24, v6w + Bytes({0, 3, 0, 8, 8, 8})},
      {1, 1, v6w + Bytes({0, 1, 1, 8, 8, 8})},
      {1, 2, v6w + Bytes({0, 1, 4, 8, 8, 8})},
      {1, 8, v6w + Bytes({0, 1, 8, 8, 8, 8})},
      {2, 3, v6w + Bytes({0, 0, 3, 8, 8, 8})},
      {4, 8, ""},
      {-1, 8, ""},
  };
  for (const Case& c : cases) {
    WriteImageConfig(pdev(), c.kind, c.bits);
    EXPECT_EQ(TakeOutput(), c.bytes) << c.kind << "," << c.bits;
  }
}

TEST_F(PclWriters, PaletteEntriesTakeRedGreenBlueFromABgrColour) {
  WritePaletteEntry(pdev(), 0, 0x112233, 4);
  WritePaletteEntry(pdev(), 1, 0xFF0000, 5);
  WritePaletteEntry(pdev(), 2, 0, 0);
  WritePaletteEntry(pdev(), 3, 0x112233, 6);
  EXPECT_EQ(Output(), "\033*v17a34b51c4i255a0b0c5I");
}

TEST_F(PclWriters, RelativeMovesAreCutIntoPiecesOfTheLargestStep) {
  struct Case {
    int kind;
    std::int32_t distance;
    std::uint32_t resolution;
    std::string text;
  };
  const std::string rows = "\033*b";
  const std::string across = "\033&a";
  const Case cases[] = {
      {1, 70000, 600, rows + "+32767Y" + rows + "+32767Y" + rows + "+4466Y"},
      {1, -40000, 600, rows + "-32767Y" + rows + "-7233Y"},
      {1, 32767, 600, rows + "+32767Y"},
      {1, 0, 600, ""},
      {0, 1, 600, across + "+2H"},  // decipoints rounded up
      {0, 600, 600, across + "+720H"},
      {0, -5, 600, across + "-6H"},
      {0, 300, 300, across + "+720H"},
      {0, 100000, 600, across + "+32767H" + across + "+32767H" + across + "+32767H" + across + "+21699H"},
      {0, -2147483647 - 1, 2147483647u, across + "-721H"},
      {0, 5, 0, ""},
      {2, 5, 600, ""},
  };
  for (const Case& c : cases) {
    pdev()->Resolution = c.resolution;
    WriteRelativeMove(pdev(), c.kind, c.distance);
    EXPECT_EQ(TakeOutput(), c.text) << c.kind << "," << c.distance;
  }
}

}  // namespace
