#include "definition/plotter_definition.h"

#include <gtest/gtest.h>

#include <cstring>

#include "ui_def_record.h"

namespace {

TEST(PlotterDefinitionTest, WithoutRecordTheBuiltInValuesApply) {
  PlotterDefinition d;
  std::memset(&d, 0xA5, sizeof(d));
  LoadPlotterDefinition(nullptr, &d);
  EXPECT_EQ(d.PlotLanguage, 1);
  EXPECT_EQ(d.PFlags, 2u);
  EXPECT_EQ(d.MFlags, 4u);
  EXPECT_EQ(d.HalftoneStrength, 154);
  EXPECT_EQ(d.HalftoneMetricStrength, 1);
  EXPECT_EQ(d.TextMode, 4);
  EXPECT_EQ(d.DeclineRichPatterns, 1);
  EXPECT_EQ(d.ResolutionClass, 1);
  EXPECT_EQ(d.ScaleClass, 1);
  EXPECT_EQ(d.TicketKind, 1);
  EXPECT_EQ(d.TicketMajor, 2);
  EXPECT_EQ(d.TicketMinor, 1);
  EXPECT_EQ(d.MaxSubPolygons, 1024);
  EXPECT_EQ(d.MaxPolygonPoints, 17500u);
  EXPECT_EQ(d.BitmapScaleNum, 100u);
  EXPECT_EQ(d.BitmapScaleDen, 100u);
  EXPECT_EQ(d.MinPenWidth, 30u);
  EXPECT_FLOAT_EQ(GetMinimumPenWidth(d), 30.0f);
  // Everything else is zero.
  EXPECT_EQ(d.MaxQualityNumber, 0);
  EXPECT_EQ(d.BandMemoryMegabytes, 0u);
  EXPECT_EQ(d.StampInHeader, 0u);
  EXPECT_EQ(d.JobInfoInDevMode, 0);
  EXPECT_EQ(d.ModelCode, 0);
  EXPECT_EQ(d.TopMargin, 0);
  EXPECT_EQ(d.ParkboxSupport, 0);
  EXPECT_EQ(d.PresentBorder, 0);
  EXPECT_EQ(d.BackchannelValueA, 0);
  EXPECT_EQ(d.BackchannelValueB, 0);
  EXPECT_EQ(d.BackchannelFlag, 0);
  EXPECT_EQ(d.ColorInfo.AlignmentWhite.Y, 10000);
}

TEST(PlotterDefinitionTest, RecordFieldsReachTheirPlaces) {
  UiDefRecord r{};
  r.MotLang = 3;
  r.MotPFlags = 0x75;
  r.MotMFlags = 0x1B;
  r.MotHalfStr = 200;
  r.MotHalfMetStr = 7;
  r.MotTextStr = 2;
  r.MotResStr = 0;
  r.MotScaleStr = 5;
  r.TickType = 2;
  r.MotTickMaj = 3;
  r.MotTickMin = 4;
  r.MotMaxSubPol = 512;
  r.MotMaxPol = 9000;
  r.MotBmpScNum = 120;
  r.MotBmpScDen = 110;
  r.MotMaxQualNum = 6;
  r.SFisrst = 77;
  r.Reserved152 = 1;
  r.MotRasterBuffer = 64;
  r.MotMinPenWidth = 25;
  r.JobInfInDM = 1;
  r.ModelCode = 28;
  r.TMar = 17000;
  r.ParkSupp = 2;
  r.PresBord = 2;
  r.Reserved184[0] = 11;  // the backchannel value the driver does not use
  r.Reserved184[1] = 42;
  r.SupJFM = 1;

  PlotterDefinition d{};
  LoadPlotterDefinition(&r, &d);
  EXPECT_EQ(d.PlotLanguage, 3);
  EXPECT_EQ(d.PFlags, 0x75u);
  EXPECT_EQ(d.MFlags, 0x1Bu);
  EXPECT_EQ(d.HalftoneStrength, 200);
  EXPECT_EQ(d.HalftoneMetricStrength, 7);
  EXPECT_EQ(d.TextMode, 2);
  EXPECT_EQ(d.DeclineRichPatterns, 1);
  EXPECT_EQ(d.ResolutionClass, 0);
  EXPECT_EQ(d.ScaleClass, 5);
  EXPECT_EQ(d.TicketKind, 2);
  EXPECT_EQ(d.TicketMajor, 3);
  EXPECT_EQ(d.TicketMinor, 4);
  EXPECT_EQ(d.MaxSubPolygons, 512);
  EXPECT_EQ(d.MaxPolygonPoints, 9000u);
  EXPECT_EQ(d.BitmapScaleNum, 120u);
  EXPECT_EQ(d.BitmapScaleDen, 110u);
  EXPECT_EQ(d.MaxQualityNumber, 6);
  EXPECT_EQ(d.BandMemoryMegabytes, 64u);
  EXPECT_EQ(d.MinPenWidth, 25u);
  EXPECT_EQ(d.StampInHeader, 1u);
  EXPECT_EQ(d.JobInfoInDevMode, 1);
  EXPECT_EQ(d.ModelCode, 28);
  EXPECT_EQ(d.TopMargin, 17000);
  EXPECT_EQ(d.ParkboxSupport, 2);
  EXPECT_EQ(d.PresentBorder, 2);
  EXPECT_EQ(d.BackchannelValueA, 42);
  EXPECT_EQ(d.BackchannelValueB, 0);
  EXPECT_EQ(d.BackchannelFlag, 1);
  EXPECT_EQ(d.ColorInfo.Red.x, 6810);
  // PresentBorder 2 switches the no-margin layout off although MFlags asks for it.
  EXPECT_FALSE(UsesNoMarginLayout(d));
  d.PresentBorder = 0;
  EXPECT_TRUE(UsesNoMarginLayout(d));
}

TEST(PlotterDefinitionTest, BuiltInColourInfo) {
  COLORINFO c;
  std::memset(&c, 0x5A, sizeof(c));
  SetDefaultColorInfo(&c);
  const CIECHROMA expected[] = {{6810, 3050, 0}, {2260, 6550, 0}, {1810, 500, 0},     {2000, 2450, 0},
                                {5210, 2100, 0}, {4750, 5100, 0}, {3324, 3474, 10000}};
  const CIECHROMA actual[] = {c.Red, c.Green, c.Blue, c.Cyan, c.Magenta, c.Yellow, c.AlignmentWhite};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(actual[i].x, expected[i].x);
    EXPECT_EQ(actual[i].y, expected[i].y);
    EXPECT_EQ(actual[i].Y, expected[i].Y);
  }
  EXPECT_EQ(c.RedGamma, 10000);
  EXPECT_EQ(c.GreenGamma, 10000);
  EXPECT_EQ(c.BlueGamma, 10000);
  EXPECT_EQ(c.MagentaInCyanDye, 1422);
  EXPECT_EQ(c.YellowInCyanDye, 952);
  EXPECT_EQ(c.CyanInMagentaDye, 787);
  EXPECT_EQ(c.YellowInMagentaDye, 495);
  EXPECT_EQ(c.CyanInYellowDye, 324);
  EXPECT_EQ(c.MagentaInYellowDye, 248);
}

TEST(PlotterDefinitionTest, BackchannelModels) {
  for (std::int32_t model = -1; model <= 40; ++model) {
    const bool expected = model == 18 || model == 26 || model == 28 || model == 29 || model == 30;
    EXPECT_EQ(IsBackchannelModel(model), expected) << model;
  }
}

}  // namespace
