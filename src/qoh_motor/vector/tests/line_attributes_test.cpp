// Pens, widths, ends, joins and user line types as the plotter receives them, each written only on change.

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "output/output_stream.h"
#include "vector/path_output.h"
#include "vector_device.h"

namespace {

using vector_testing::VectorDeviceTest;

class LineAttributesTest : public VectorDeviceTest {
 protected:
  void SetUp() override {
    VectorDeviceTest::SetUp();
    pdev()->Definition->MinPenWidth = 0;
  }

  // A geometric line as the engine hands it, wider than "wide" once its pen is selected.
  static LINEATTRS Geometric(ULONG cap, ULONG join, float miter) {
    LINEATTRS line{};
    line.fl = LA_GEOMETRIC;
    line.iEndCap = cap;
    line.iJoin = join;
    line.eMiterLimit = miter;
    line.elWidth.e = 20.0f;
    return line;
  }
  void UseWidePen() {
    pdev()->LineAttributes.CurrentPenWidth = pdev()->LineAttributes.WideLineWidth + 1.0f;
    pdev()->LineAttributes.LineTypeState = 0;  // solid lines already selected
  }
};

// ---- Pens and widths ---------------------------------------------------------------------------------------

struct PenWidthCase {
  float pixels;          // at 600 dpi
  std::uint32_t minimum;  // MinPenWidth in micrometres
  const char* written;
};

class PenWidths : public LineAttributesTest, public ::testing::WithParamInterface<PenWidthCase> {};

TEST_P(PenWidths, AreWrittenInMillimetresNotBelowTheModelsMinimum) {
  const PenWidthCase& c = GetParam();
  pdev()->Definition->MinPenWidth = c.minimum;
  SelectPen(pdev(), vector_testing::kBlack, c.pixels, false);
  const std::string out = TakeOutput();
  EXPECT_NE(out.find("SP1"), std::string::npos) << out;
  EXPECT_EQ(out.substr(out.find("PW")), c.written);
}

INSTANTIATE_TEST_SUITE_P(Table, PenWidths,
                         ::testing::Values(PenWidthCase{12.0f, 0, "PW0.508"},
                                           PenWidthCase{0.1f * 600 / 25.4f, 250, "PW0.25"},  // 0.1 mm
                                           PenWidthCase{24.0f, 250, "PW1.016"},
                                           PenWidthCase{600.0f / 25.4f, 0, "PW1"}));

TEST_F(LineAttributesTest, SelectingTheSamePenAndWidthAgainWritesNothing) {
  SelectPen(pdev(), vector_testing::kBlack, 12.0f, false);
  TakeOutput();
  SelectPen(pdev(), vector_testing::kBlack, 12.0f, false);
  EXPECT_EQ(TakeOutput(), "");
  // Another width alone writes only "PW"; another colour alone only its pen.
  SelectPen(pdev(), vector_testing::kBlack, 24.0f, false);
  EXPECT_EQ(TakeOutput(), "PW1.016");
  SelectPen(pdev(), vector_testing::kRed, 24.0f, false);
  const std::string out = TakeOutput();
  EXPECT_NE(out.find("SP2"), std::string::npos) << out;
  EXPECT_EQ(out.find("PW"), std::string::npos) << out;
  EXPECT_EQ(pdev()->CurrentPen, 2);
}

TEST_F(LineAttributesTest, MinusOneSelectsTheWhitePen) {
  SelectPen(pdev(), vector_testing::kWhite, 1.0f, false);
  const int white_pen = pdev()->CurrentPen;
  SelectPen(pdev(), vector_testing::kBlack, 1.0f, false);
  SelectPen(pdev(), -1, 1.0f, false);
  EXPECT_EQ(pdev()->CurrentPen, white_pen);
}

TEST_F(LineAttributesTest, ASelectionClosesAnOpenEncodedSegment) {
  BeginEncodedPolyline(pdev());
  TakeOutput();
  SelectPen(pdev(), vector_testing::kBlack, 12.0f, false);
  EXPECT_EQ(TakeOutput().rfind(";", 0), 0u);
  EXPECT_EQ(pdev()->SegmentMode, 0);
}

// ---- Pen width from the line attributes -----------------------------------------------------------------------

TEST_F(LineAttributesTest, PenWidthComesFromTheLineAndTheTransformsScale) {
  float width = 0.0f;
  float scale = 0.0f;
  EXPECT_EQ(GetPenWidth(&width, nullptr, nullptr, &scale), 0);
  EXPECT_EQ(width, 1.0f);

  LINEATTRS cosmetic{};
  cosmetic.elWidth.l = 3;
  EXPECT_EQ(GetPenWidth(&width, &cosmetic, nullptr, &scale), 0);
  EXPECT_EQ(width, 3.0f);

  LINEATTRS geometric{};
  geometric.fl = LA_GEOMETRIC;
  geometric.elWidth.e = 2.5f;
  EXPECT_EQ(GetPenWidth(&width, &geometric, nullptr, &scale), 0);
  EXPECT_EQ(width, 2.5f);

  vector_testing::Transform offset({1, 0, 0, 1, 40, 7});
  EXPECT_EQ(GetPenWidth(&width, &geometric, offset.obj(), &scale), 0);
  EXPECT_EQ(width, 2.5f);

  vector_testing::Transform doubled({2, 0, 0, 2, 0, 0});
  EXPECT_EQ(GetPenWidth(&width, &geometric, doubled.obj(), &scale), 1);
  EXPECT_EQ(width, 5.0f);  // 2.5 x 2 + 0.5, truncated
  EXPECT_EQ(scale, 2.0f);

  vector_testing::Transform turned({0, 3, -3, 0, 0, 0});  // a quarter turn, three times larger
  EXPECT_EQ(GetPenWidth(&width, &geometric, turned.obj(), &scale), 1);
  EXPECT_EQ(width, 8.0f);
  EXPECT_FLOAT_EQ(scale, 3.0f);
}

// ---- Ends, joins, miter ------------------------------------------------------------------------------------

struct EndsCase {
  ULONG cap;
  ULONG join;
  float miter;
  const char* written;
};

class EndsAndJoins : public LineAttributesTest, public ::testing::WithParamInterface<EndsCase> {};

TEST_P(EndsAndJoins, AreWrittenForWideGeometricLines) {
  const EndsCase& c = GetParam();
  UseWidePen();
  const LINEATTRS line = Geometric(c.cap, c.join, c.miter);
  SetLineAttributes(pdev(), &line, nullptr);
  EXPECT_EQ(TakeOutput(), c.written);
  SetLineAttributes(pdev(), &line, nullptr);
  EXPECT_EQ(TakeOutput(), "");
}

INSTANTIATE_TEST_SUITE_P(Table, EndsAndJoins,
                         ::testing::Values(EndsCase{ENDCAP_ROUND, JOIN_ROUND, 10.0f, "LA1,4,2,4,3,10"},
                                           EndsCase{ENDCAP_SQUARE, JOIN_BEVEL, 4.0f, "LA1,2,2,5,3,4"},
                                           EndsCase{ENDCAP_BUTT, JOIN_MITER, 2.5f, "LA1,1,2,2,3,2.5"},
                                           EndsCase{7, 9, 1.0f, "LA1,1,2,2,3,1"}));

TEST_F(LineAttributesTest, OnlyTheChangedPartsAreWrittenAgain) {
  UseWidePen();
  LINEATTRS line = Geometric(ENDCAP_ROUND, JOIN_ROUND, 10.0f);
  SetLineAttributes(pdev(), &line, nullptr);
  TakeOutput();
  line.iJoin = JOIN_BEVEL;
  SetLineAttributes(pdev(), &line, nullptr);
  EXPECT_EQ(TakeOutput(), "LA2,5");
  line.iEndCap = ENDCAP_SQUARE;
  line.eMiterLimit = 3.0f;
  SetLineAttributes(pdev(), &line, nullptr);
  EXPECT_EQ(TakeOutput(), "LA1,2,3,3");
}

TEST_F(LineAttributesTest, AMiterLimitBelowOneIsRaisedInTheCallersAttributes) {
  UseWidePen();
  LINEATTRS line = Geometric(ENDCAP_ROUND, JOIN_MITER, 0.5f);
  SetLineAttributes(pdev(), &line, nullptr);
  EXPECT_EQ(TakeOutput(), "LA1,4,2,2,3,1");
  EXPECT_EQ(line.eMiterLimit, 1.0f);
}

TEST_F(LineAttributesTest, ThinAndCosmeticLinesGetNoEndsOrJoins) {
  pdev()->LineAttributes.LineTypeState = 0;
  const LINEATTRS geometric = Geometric(ENDCAP_BUTT, JOIN_BEVEL, 4.0f);
  pdev()->LineAttributes.CurrentPenWidth = pdev()->LineAttributes.WideLineWidth;  // not wider
  SetLineAttributes(pdev(), &geometric, nullptr);
  LINEATTRS cosmetic{};
  pdev()->LineAttributes.CurrentPenWidth = pdev()->LineAttributes.WideLineWidth * 4;
  SetLineAttributes(pdev(), &cosmetic, nullptr);
  EXPECT_EQ(TakeOutput(), "");
}

// ---- Line types --------------------------------------------------------------------------------------------

// A cosmetic styled line with the given dash lengths in style units.
struct StyledLine {
  explicit StyledLine(std::vector<LONG> units, FLONG extra = 0) {
    for (LONG u : units) {
      FLOAT_LONG v{};
      v.l = u;
      values.push_back(v);
    }
    line.fl = LA_STYLED | extra;
    line.cstyle = static_cast<ULONG>(values.size());
    line.pstyle = values.data();
  }
  std::vector<FLOAT_LONG> values;
  LINEATTRS line{};
};

TEST_F(LineAttributesTest, ACosmeticDashBecomesAUserLineTypeInStyleUnits) {
  pdev()->LineAttributes.StyleUnit = 12;
  StyledLine dash({3, 3});
  SetLineAttributes(pdev(), &dash.line, nullptr);
  // 72 pixels at 600 dpi are 3.048 mm: 780/256 in 24.8 fixed point, written as 3.047.
  EXPECT_EQ(TakeOutput(), "UL1,36,36LT1,3.047,1");
  EXPECT_EQ(pdev()->LineAttributes.LineTypeState, 1);
  EXPECT_EQ(pdev()->LineAttributes.LastPatternLength, 72);
  SetLineAttributes(pdev(), &dash.line, nullptr);
  EXPECT_EQ(TakeOutput(), "");
}

TEST_F(LineAttributesTest, TwentyValuesAreAllWrittenAndAllCounted) {
  pdev()->LineAttributes.StyleUnit = 1;
  std::vector<LONG> units(kMaxStyleValues);
  std::iota(units.begin(), units.end(), 1);
  StyledLine style(units);
  SetLineAttributes(pdev(), &style.line, nullptr);
  std::string expected = "UL1";
  for (LONG u : units) expected += "," + std::to_string(u);
  // 210 pixels: (210 x 254 x 256 + 3000) / 6000 = 2276 = 8.890625 mm.
  expected += "LT1,8.891,1";
  EXPECT_EQ(TakeOutput(), expected);
  EXPECT_EQ(pdev()->LineAttributes.LastPatternLength, 210);
}

TEST_F(LineAttributesTest, MoreThanTwentyValuesAreCutToTwenty) {
  pdev()->LineAttributes.StyleUnit = 1;
  StyledLine style(std::vector<LONG>(25, 2));
  SetLineAttributes(pdev(), &style.line, nullptr);
  EXPECT_EQ(pdev()->LineAttributes.StyleCount, kMaxStyleValues);
  EXPECT_EQ(pdev()->LineAttributes.LastPatternLength, 40);
}

TEST_F(LineAttributesTest, AStartGapAndAlternateLines) {
  pdev()->LineAttributes.StyleUnit = 12;
  StyledLine gap({2, 1}, LA_STARTGAP);
  SetLineAttributes(pdev(), &gap.line, nullptr);
  EXPECT_EQ(TakeOutput(), "UL1,0,24,12LT1,1.523,1");  // 36 pixels
  LINEATTRS alternate{};
  alternate.fl = LA_ALTERNATE;
  SetLineAttributes(pdev(), &alternate, nullptr);
  EXPECT_EQ(TakeOutput(), "UL1,12,12LT1,1.016,1");  // 24 pixels
}

TEST_F(LineAttributesTest, GeometricStylesAreTruncatedAndTheirLengthScaled) {
  FLOAT_LONG values[2];
  values[0].e = 2.7f;
  values[1].e = 1.2f;
  LINEATTRS line{};
  line.fl = LA_GEOMETRIC | LA_STYLED;
  line.cstyle = 2;
  line.pstyle = values;
  const float scale = 2.0f;
  SetLineAttributes(pdev(), &line, &scale);
  EXPECT_EQ(TakeOutput(), "UL1,2,1LT1,0.254,1");  // 3 x 2 = 6 pixels
  // The same dashes at another scale change only the pattern length.
  const float larger = 4.0f;
  SetLineAttributes(pdev(), &line, &larger);
  EXPECT_EQ(TakeOutput(), "LT1,0.508,1");
}

TEST_F(LineAttributesTest, SolidLinesFollowAUserTypeOnce) {
  pdev()->LineAttributes.StyleUnit = 12;
  StyledLine dash({3, 3});
  SetLineAttributes(pdev(), &dash.line, nullptr);
  TakeOutput();
  const LINEATTRS solid{};
  SetLineAttributes(pdev(), &solid, nullptr);
  EXPECT_EQ(TakeOutput(), "LT");
  SetLineAttributes(pdev(), nullptr, nullptr);
  EXPECT_EQ(TakeOutput(), "");
  // Back to the same dashes: the definition is known, only the type is selected again.
  SetLineAttributes(pdev(), &dash.line, nullptr);
  EXPECT_EQ(TakeOutput(), "LT1,3.047,1");
}

TEST_F(LineAttributesTest, AStrokePenSetsColourWidthTypeAndMerge) {
  vector_testing::SolidBrush black(vector_testing::kBlack);
  LINEATTRS cosmetic{};
  cosmetic.elWidth.l = 1;
  SetStrokePen(pdev(), nullptr, black.obj(), 0xF0F0, &cosmetic, nullptr);
  // 1 pixel at 600 dpi is 0.042 mm.
  EXPECT_EQ(TakeOutput(), "PC1,0,0,0SP1PW0.042LTMC1,240");
  SetStrokePen(pdev(), nullptr, black.obj(), 0xF0F0, &cosmetic, nullptr);
  EXPECT_EQ(TakeOutput(), "");
}

}  // namespace
