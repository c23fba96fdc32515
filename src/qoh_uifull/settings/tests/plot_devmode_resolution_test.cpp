#include <gtest/gtest.h>

#include "settings/plot_devmode.h"
#include "settings/tests/plot_devmode_test_support.h"

namespace {

using devmode_test::FixtureDescription;
using devmode_test::ZeroedDevMode;

class PlotDevModeResolutionTest : public devmode_test::FixturePrinterTest {};

// The resolution table entry of quality q, content p and colour column c.
std::int32_t& TableEntry(PrinterDescription& description, int q, int p, int c) {
  return description.QualVal[4 + 16 * q + 4 * p + c];
}

TEST_F(PlotDevModeResolutionTest, QualityContentAndColourSelectTheTableEntry) {
  struct Case {
    const char* name;
    std::int32_t lowerResolution, quality, content;
    SHORT dmColor;
    std::int32_t color;
    std::int32_t resolution;
    SHORT dmColorAfter;
  };
  const Case cases[] = {
      {"colour column", 0, 1, 1, 2, 0, 720, 2},
      {"grey column", 0, 1, 1, 1, 0, 360, 1},
      {"bad dmColor with Color set becomes grey", 0, 1, 1, 7, 1, 360, 1},
      {"bad dmColor without Color becomes colour", 0, 1, 1, 7, 0, 720, 2},
      {"open quality takes the default choices", 0, 9999, 1, 2, 0, 450, 2},
      {"quality outside the table", 0, 4, 0, 2, 0, 300, 2},
      {"content outside the table", 0, 0, -1, 2, 0, 300, 2},
      {"empty entry", 0, 3, 3, 2, 0, 300, 2},
      {"lower resolution wins", 1, 1, 1, 2, 0, 300, 2},
  };
  const HANDLE printer = PrinterFor("colour_model.def");
  FixtureDescription description("colour_model.def");
  description->ColAvCopy = 1;
  TableEntry(*description, 1, 1, 0) = 720;
  TableEntry(*description, 1, 1, 1) = 360;
  TableEntry(*description, 1, 0, 0) = 450;  // DefQual 1, ContDef 0
  for (const Case& c : cases) {
    auto d = ZeroedDevMode();
    d->LowerResolution = c.lowerResolution;
    d->Quality = c.quality;
    d->PrintContent = c.content;
    d->dmPublic.dmColor = c.dmColor;
    d->Color = c.color;
    CPlotDevMode().ApplyResolutionTable(printer, d.get(), description.get());
    EXPECT_EQ(d->Resolution, c.resolution) << c.name;
    EXPECT_EQ(d->dmPublic.dmPrintQuality, c.resolution) << c.name;
    EXPECT_EQ(d->dmPublic.dmYResolution, c.resolution) << c.name;
    EXPECT_EQ(d->dmPublic.dmColor, c.dmColorAfter) << c.name;
  }
}

TEST_F(PlotDevModeResolutionTest, WithoutColourTheGreyColumnIsUsed) {
  const HANDLE printer = PrinterFor("older_model.def");
  FixtureDescription description("older_model.def");
  TableEntry(*description, 0, 0, 1) = 400;
  auto d = ZeroedDevMode();
  d->dmPublic.dmColor = 9;
  CPlotDevMode().ApplyResolutionTable(printer, d.get(), description.get());
  EXPECT_EQ(d->Resolution, 400);
  EXPECT_EQ(d->dmPublic.dmColor, 9);
}

TEST_F(PlotDevModeResolutionTest, DefaultsRunTheTableWhenTheDescriptionAsks) {
  const HANDLE printer = PrinterFor("colour_model.def");
  FixtureDescription description("colour_model.def");
  description->CalRes = 1;
  TableEntry(*description, 1, 0, 0) = 1200;  // quality 1, content 0, colour
  auto d = ZeroedDevMode();
  CPlotDevMode().FillDefaults(printer, d.get(), FALSE, description.get(), 0);
  EXPECT_EQ(d->Resolution, 1200);
  EXPECT_EQ(d->dmPublic.dmPrintQuality, 1200);
}

TEST(PlotDevModeColorAdjustmentTest, BadMembersAreReplacedByTheirDefaults) {
  struct Case {
    const char* name;
    void (*breakIt)(COLORADJUSTMENT&);
    WORD COLORADJUSTMENT::*member;  // the member that must be back at its default; null: whole record
  };
  const Case cases[] = {
      {"illuminant", [](COLORADJUSTMENT& c) { c.caIlluminantIndex = 9; }, &COLORADJUSTMENT::caIlluminantIndex},
      {"red gamma low", [](COLORADJUSTMENT& c) { c.caRedGamma = 1343; }, &COLORADJUSTMENT::caRedGamma},
      {"green gamma high", [](COLORADJUSTMENT& c) { c.caGreenGamma = 65001; }, &COLORADJUSTMENT::caGreenGamma},
      {"blue gamma", [](COLORADJUSTMENT& c) { c.caBlueGamma = 0; }, &COLORADJUSTMENT::caBlueGamma},
      {"reference black", [](COLORADJUSTMENT& c) { c.caReferenceBlack = 4001; }, &COLORADJUSTMENT::caReferenceBlack},
      {"reference white low", [](COLORADJUSTMENT& c) { c.caReferenceWhite = 5999; },
       &COLORADJUSTMENT::caReferenceWhite},
      {"reference white high", [](COLORADJUSTMENT& c) { c.caReferenceWhite = 10001; },
       &COLORADJUSTMENT::caReferenceWhite},
      {"size", [](COLORADJUSTMENT& c) { c.caSize = 23; }, nullptr},
  };
  for (const Case& c : cases) {
    COLORADJUSTMENT ca{24, 0, 3, 2000, 3000, 4000, 100, 9000, 10, -10, 20, -20};
    const COLORADJUSTMENT before = ca;
    c.breakIt(ca);
    EXPECT_EQ(CPlotDevMode().CheckColorAdjustment(&ca), FALSE) << c.name;
    if (c.member == nullptr) {
      EXPECT_EQ(ca.caRedGamma, 10000) << c.name;
      EXPECT_EQ(ca.caIlluminantIndex, 0) << c.name;
      EXPECT_EQ(ca.caSize, 24) << c.name;
      continue;
    }
    const WORD expected = c.member == &COLORADJUSTMENT::caIlluminantIndex || c.member == &COLORADJUSTMENT::caReferenceBlack
                              ? 0
                              : 10000;
    EXPECT_EQ(ca.*c.member, expected) << c.name;
    // The other members are kept.
    EXPECT_EQ(ca.caContrast, before.caContrast) << c.name;
    EXPECT_EQ(ca.caSize, 24) << c.name;
  }
}

TEST(PlotDevModeColorAdjustmentTest, AdjustmentsOutsideHundredAreReset) {
  for (SHORT COLORADJUSTMENT::*member : {&COLORADJUSTMENT::caContrast, &COLORADJUSTMENT::caBrightness,
                                         &COLORADJUSTMENT::caColorfulness, &COLORADJUSTMENT::caRedGreenTint}) {
    for (SHORT bad : {SHORT{101}, SHORT{-101}}) {
      COLORADJUSTMENT ca{24, 0, 0, 10000, 10000, 10000, 0, 10000, 100, -100, 100, -100};
      ca.*member = bad;
      EXPECT_EQ(CPlotDevMode().CheckColorAdjustment(&ca), FALSE);
      EXPECT_EQ(ca.*member, 0);
    }
  }
}

TEST(PlotDevModeColorAdjustmentTest, LimitsAreAcceptedAndNullIsRefused) {
  COLORADJUSTMENT ca{24, 0, 8, 1344, 65000, 1344, 4000, 6000, 100, -100, 100, -100};
  const COLORADJUSTMENT before = ca;
  EXPECT_EQ(CPlotDevMode().CheckColorAdjustment(&ca), TRUE);
  EXPECT_EQ(std::memcmp(&ca, &before, sizeof ca), 0);
  EXPECT_EQ(CPlotDevMode().CheckColorAdjustment(nullptr), FALSE);
}

}  // namespace
