// The pen table: "NP256" per page, one "PC" per new colour, 255 pens and then the oldest pens again.

#include <gtest/gtest.h>

#include <string>

#include "base/memory.h"

#include "fill_device.h"
#include "fills/fills.h"
#include "output/output_stream.h"

namespace {

using namespace fills_testing;

class PenTableTest : public FillDeviceTest {};

std::uint32_t NthColour(int n) { return static_cast<std::uint32_t>(n) * 0x010203u + 0x100000u; }

std::string PenColour(int pen, std::uint32_t colour) {
  return "PC" + std::to_string(pen) + "," + std::to_string((colour >> 16) & 0xFF) + "," +
         std::to_string((colour >> 8) & 0xFF) + "," + std::to_string(colour & 0xFF);
}

TEST_F(PenTableTest, EachPageStartsWithTwoHundredFiftySixPensAndNoneInUse) {
  StartDevice();
  FindPenForColour(pdev(), kDeviceRed, false);
  TakeOutput();
  ASSERT_EQ(InitPenPalette(pdev()), 1);
  EXPECT_EQ(TakeOutput(), "NP256");
  EXPECT_EQ(pdev()->PenTable->PenCursor, 256);
  EXPECT_EQ(pdev()->PenTable->PenCount, 0);
  EXPECT_EQ(pdev()->PenTable->PenTableSize, 256);
  // The red of the earlier page is defined again.
  EXPECT_EQ(FindPenForColour(pdev(), kDeviceRed, false), 1);
  EXPECT_EQ(TakeOutput(), PenColour(1, kDeviceRed));
}

TEST_F(PenTableTest, NewColoursGetTheNextPenAndKnownColoursTheirOwn) {
  StartDevice();
  struct Step {
    std::uint32_t colour;
    int pen;
    std::string written;
  };
  const Step steps[] = {
      {kDeviceRed, 1, "PC1,255,0,0"},  {kDeviceGreen, 2, "PC2,0,255,0"}, {kDeviceBlue, 3, "PC3,0,0,255"},
      {kDeviceRed, 1, ""},             {kDeviceBlue, 3, ""},              {0x123456, 4, "PC4,18,52,86"},
      {0xFF123456, 4, ""},  // only the colour's low 24 bits count
  };
  for (const Step& step : steps) {
    EXPECT_EQ(FindPenForColour(pdev(), step.colour, false), step.pen) << std::hex << step.colour;
    EXPECT_EQ(TakeOutput(), step.written) << std::hex << step.colour;
  }
}

TEST_F(PenTableTest, TheTwoHundredFiftySixthColourTakesPenOneAgain) {
  StartDevice();
  for (int n = 0; n < 255; ++n) ASSERT_EQ(FindPenForColour(pdev(), NthColour(n), false), n + 1);
  TakeOutput();
  EXPECT_EQ(FindPenForColour(pdev(), kDeviceWhite, false), 1);
  EXPECT_EQ(TakeOutput(), PenColour(1, kDeviceWhite));
  EXPECT_EQ(pdev()->PenTable->PenCount, 255);
  // Pen 2 still holds its colour; the colour pen 1 lost takes the next pen in turn.
  EXPECT_EQ(FindPenForColour(pdev(), NthColour(1), false), 2);
  EXPECT_EQ(FindPenForColour(pdev(), NthColour(200), false), 201);
  EXPECT_EQ(TakeOutput(), "");
  EXPECT_EQ(FindPenForColour(pdev(), NthColour(0), false), 2);
  EXPECT_EQ(TakeOutput(), PenColour(2, NthColour(0)));
  EXPECT_EQ(FindPenForColour(pdev(), kDeviceWhite, false), 1);
  EXPECT_EQ(TakeOutput(), "");
}

TEST_F(PenTableTest, WithoutATableEveryColourIsPenZero) {
  StartDevice();
  LocalFree(pdev()->PenTable);
  pdev()->PenTable = nullptr;
  EXPECT_EQ(FindPenForColour(pdev(), kDeviceRed, true), 0);
  EXPECT_EQ(TakeOutput(), "");
}

TEST_F(PenTableTest, GreyPagesDefineGreyPensAndBlackAndWhitePagesInk) {
  struct Case {
    bool colour;
    std::int32_t colour_setting;  // DevMode.Color: 2 or more is black and white
    bool grey;
    std::uint32_t colour_in;
    std::string written;
  };
  const Case cases[] = {
      {true, 0, true, kDeviceRed, "PC1,255,0,0"},
      {false, 0, false, kDeviceRed, "PC1,76,76,76"},
      {false, 0, true, kDeviceGreen, "PC1,150,150,150"},
      {false, 2, true, kDeviceBlue, "PC1,28,28,28"},       // forced grey
      {false, 2, false, 0xC0C0C0, "PC1,0,0,0"},            // everything but white is ink
      {false, 2, false, kDeviceWhite, "PC1,255,255,255"},  // white stays white
  };
  for (const Case& c : cases) {
    StartDevice(600, c.colour);
    pdev()->DevMode.Color = c.colour_setting;
    pdev()->HasColourAdjustment = 0;
    EXPECT_EQ(FindPenForColour(pdev(), c.colour_in, c.grey), 1);
    EXPECT_EQ(TakeOutput(), c.written) << c.colour << " " << c.colour_setting << " " << c.grey;
  }
}

TEST_F(PenTableTest, ANewPenClosesAnOpenEncodedPolyline) {
  StartDevice();
  BeginEncodedPolyline(pdev());
  TakeOutput();
  FindPenForColour(pdev(), kDeviceRed, false);
  EXPECT_EQ(TakeOutput(), ";PC1,255,0,0");
  EXPECT_EQ(pdev()->SegmentMode, 0);
}

}  // namespace
