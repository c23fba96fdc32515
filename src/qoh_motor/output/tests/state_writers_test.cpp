// HP-GL/2 state writers: input window and pixel placement together, merge control, fill types, pens.

#include <gtest/gtest.h>

#include <string>

#include "output/output_stream.h"
#include "output_device.h"

namespace {

class StateWriters : public output_testing::OutputDeviceTest {
 protected:
  void TakesPixelPlacement(bool on) {
    if (on) {
      pdev()->Definition->PFlags |= kPlotPixelPlacement;
    } else {
      pdev()->Definition->PFlags &= ~kPlotPixelPlacement;
    }
  }
};

const RECTL kWindow{10, 20, 110, 220};

TEST_F(StateWriters, InputWindowNamesItsLastPixelOrItsExclusiveEdges) {
  struct Case {
    bool takes_placement;
    bool placement_zero;
    const char* text;
  };
  const Case cases[] = {
      {false, false, "IW10,219,109,20"},
      {false, true, "IW10,219,109,20"},
      {true, false, "IW10,220,110,20"},
      {true, true, "IW10,219,109,20"},
  };
  for (const Case& c : cases) {
    TakesPixelPlacement(c.takes_placement);
    pdev()->Flags &= ~(kInputWindowSet | kPixelPlacementZero);
    if (c.placement_zero) pdev()->Flags |= kPixelPlacementZero;
    SetInputWindow(pdev(), kWindow);
    SetInputWindow(pdev(), kWindow);
    EXPECT_EQ(TakeOutput(), c.text) << c.takes_placement << c.placement_zero;
    EXPECT_TRUE(pdev()->Flags & kInputWindowSet);
    EXPECT_EQ(pdev()->InputWindow[2], 110);
  }
}

TEST_F(StateWriters, InputWindowIsRaisedToTheMinimumSize) {
  pdev()->MinWindowSize = 5;
  SetInputWindow(pdev(), RECTL{0, 0, 2, 3});
  EXPECT_EQ(TakeOutput(), "IW0,4,4,0");
  EXPECT_EQ(pdev()->InputWindow[3], 5);
  SetInputWindow(pdev(), RECTL{0, 0, 5, 5});
  EXPECT_EQ(TakeOutput(), "") << "the same window as stored";
  SetInputWindow(pdev(), RECTL{0, 0, 0, 10});  // an empty window keeps its size
  EXPECT_EQ(TakeOutput(), "IW0,9,-1,0");
}

TEST_F(StateWriters, InputWindowClosesAnOpenPolylineAndResets) {
  BeginEncodedPolyline(pdev());
  SetInputWindow(pdev(), kWindow);
  ResetInputWindow(pdev());
  ResetInputWindow(pdev());
  EXPECT_FALSE(pdev()->Flags & kInputWindowSet);
  EXPECT_EQ(Output(), "PE;IW10,219,109,20IW");
}

TEST_F(StateWriters, PlacementSwitchRewritesTheWindowAtOnceWhenThePrinterTakesIt) {
  TakesPixelPlacement(true);
  SetInputWindow(pdev(), kWindow);
  SetPixelPlacement(pdev(), 0);
  EXPECT_TRUE(pdev()->Flags & kPixelPlacementZero);
  SetInputWindow(pdev(), kWindow);
  SetPixelPlacement(pdev(), 1);
  EXPECT_FALSE(pdev()->Flags & kPixelPlacementZero);
  EXPECT_EQ(Output(), "IW10,220,110,20PP0IW10,219,109,20PP1IW10,220,110,20");
  EXPECT_EQ(pdev()->InputWindow[0], 10);
}

TEST_F(StateWriters, PlacementSwitchWithoutPlacementCommandsMakesTheNextWindowGoOutAgain) {
  SetInputWindow(pdev(), kWindow);
  SetPixelPlacement(pdev(), 0);
  EXPECT_TRUE(pdev()->Flags & kPixelPlacementZero);
  EXPECT_EQ(TakeOutput(), "IW10,219,109,20");
  SetInputWindow(pdev(), kWindow);
  SetInputWindow(pdev(), kWindow);
  EXPECT_EQ(TakeOutput(), "IW10,219,109,20");
}

TEST_F(StateWriters, PlacementIsWrittenOnlyOnChangeUnlessForced) {
  TakesPixelPlacement(true);
  BeginEncodedPolyline(pdev());
  SetPixelPlacement(pdev(), 1);  // "PP1" is in force already
  SetPixelPlacement(pdev(), 0x81);
  SetPixelPlacement(pdev(), 0);
  SetPixelPlacement(pdev(), 0x2);  // bit 0x1 clear asks for "PP0"
  SetPixelPlacement(pdev(), 0x80);
  EXPECT_EQ(Output(), "PE;PP1PP0PP0");
}

TEST_F(StateWriters, MergeControlFollowsTheLowByte) {
  BeginEncodedPolyline(pdev());
  WriteMergeControl(pdev(), 0xCC);
  WriteMergeControl(pdev(), 0xCC);
  WriteMergeControl(pdev(), 0x1CC);
  WriteMergeControl(pdev(), 0x88);
  WriteMergeControl(pdev(), 0xCC88);
  WriteMergeControl(pdev(), 0xF0);
  EXPECT_EQ(Output(), "PE;MC0MC1,136MC1,240");
  EXPECT_EQ(pdev()->MergeMode, 0xF0);
}

TEST_F(StateWriters, FillTypes) {
  struct Case {
    int index;
    int parameter;
    const char* text;
  };
  const Case cases[] = {
      {0, 10, "FT3,10,0"}, {1, 10, "FT3,10,90"}, {2, 10, "FT3,10,135"}, {3, 10, "FT3,10,45"},
      {4, 7, "FT4,7,0"},   {5, 7, "FT4,7,45"},   {6, 3, "FT"},          {7, 3, "FT11,3"},
      {7, 0, "FT11,0"},    {7, 8, "FT11,8"},     {7, 12, "FT11,1"},     {7, -1, "FT11,1"},
      {9, 4, "FT"},        {-3, 4, "FT"},
  };
  for (const Case& c : cases) {
    pdev()->FillTypeState = -1;
    SelectFillType(pdev(), c.index, c.parameter);
    SelectFillType(pdev(), c.index, c.parameter);
    EXPECT_EQ(TakeOutput(), c.text) << c.index << "," << c.parameter;
  }
}

TEST_F(StateWriters, FillTypeStateDecidesWhatIsRepeated) {
  SelectFillType(pdev(), 7, 12);
  SelectFillType(pdev(), 7, 1);  // the same pattern after the fallback
  SelectFillType(pdev(), 8, 0);
  SelectFillType(pdev(), 6, 0);
  SelectFillType(pdev(), 0, 10);
  SelectFillType(pdev(), 0, 20);  // the hatch spacing alone is not part of the state
  BeginEncodedPolyline(pdev());
  SelectFillType(pdev(), 1, 20);
  EXPECT_EQ(Output(), "FT11,1FTFT3,10,0PE;FT3,20,90");
}

TEST_F(StateWriters, PensAndTransparency) {
  WritePenCount(pdev(), 256);
  WritePenColour(pdev(), 0x112233, 3);  // blue 0x33, green 0x22, red 0x11
  SetSourceTransparent(pdev());
  SetSourceTransparent(pdev());
  EXPECT_TRUE(pdev()->Flags & kTransparentModeOn);
  SetSourceOpaque(pdev());
  SetSourceOpaque(pdev());
  EXPECT_FALSE(pdev()->Flags & kTransparentModeOn);
  EXPECT_EQ(Output(), "NP256PC3,17,34,51\033*v0N\033*v1N");
}

}  // namespace
