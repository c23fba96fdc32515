#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "page/page_setup.h"

namespace {

constexpr std::int32_t kA0Short = 841000;
constexpr std::int32_t kA0Long = 1189000;

std::unique_ptr<DriverDevMode> PortraitDevMode() {
  auto devmode = std::make_unique<DriverDevMode>();
  devmode->dmPublic.dmOrientation = 1;
  return devmode;
}

// Landscape A0 on a printer 914 mm wide that may feed it short edge first.
std::unique_ptr<DriverDevMode> LandscapeDevMode() {
  auto devmode = PortraitDevMode();
  devmode->dmPublic.dmOrientation = 2;
  devmode->MaxPlotWidth = 9140;
  return devmode;
}

PageGeometry Geometry(std::int32_t width, std::int32_t length, std::int32_t margin = 0) {
  return {width, length, margin, margin, width - margin, length - margin};
}

TEST(ChooseTurnModeTest, RotationAndDeliveryDecide) {
  struct Case {
    const char* what;
    std::int32_t width, length;  // tenths of a millimetre
    std::int32_t orientation, ticket, rotation, auto_short_edge, max_width;
    std::int32_t folded, fold_method, no_ericsson, extra180;
    bool turn;
    int mode;
  };
  const Case cases[] = {
      {"wider than long", 11890, 8410, 2, 1, 8, 1, 9140, 0, 0, 0, 0, false, 0},
      {"portrait", 8410, 11890, 1, 1, 8, 1, 9140, 0, 0, 0, 0, false, 0},
      {"rotation 8", 8410, 11890, 2, 1, 8, 0, 0, 0, 0, 0, 0, true, 1},
      {"no ticket: automatic", 8410, 11890, 2, 0, 8, 1, 9140, 0, 0, 0, 0, true, 1},
      {"no ticket, no automatic", 8410, 11890, 2, 0, 8, 0, 9140, 0, 0, 0, 0, false, 0},
      {"9999 fits across", 8410, 11890, 2, 1, 9999, 1, 9140, 0, 0, 0, 0, true, 1},
      {"9999 paper wider than printer", 9410, 11890, 2, 1, 9999, 1, 9140, 0, 0, 0, 0, false, 0},
      {"9999 printer takes the length", 8410, 11890, 2, 1, 9999, 1, 11890, 0, 0, 0, 0, false, 0},
      {"rotation 4", 8410, 11890, 2, 1, 4, 1, 9140, 0, 0, 0, 0, true, 1},
      {"rotation 5", 8410, 11890, 2, 1, 5, 1, 9140, 0, 0, 0, 0, true, 1},
      {"rotation 3", 8410, 11890, 2, 1, 3, 1, 9140, 0, 0, 0, 0, false, 0},
      {"rotation 9", 8410, 11890, 2, 1, 9, 1, 9140, 0, 0, 0, 0, false, 0},
      {"rotation -1", 8410, 11890, 2, 1, -1, 1, 9140, 0, 0, 0, 0, false, 0},
      {"folded", 8410, 11890, 2, 1, 8, 0, 0, 1, 1, 0, 0, true, 2},
      {"folded, other method", 8410, 11890, 2, 1, 8, 0, 0, 1, 2, 0, 0, true, 1},
      {"folded, no compensation", 8410, 11890, 2, 1, 8, 0, 0, 1, 1, 1, 0, true, 1},
      {"folded, extra 180", 8410, 11890, 2, 1, 8, 0, 0, 1, 1, 0, 1, true, 1},
      {"not folded, extra 180", 8410, 11890, 2, 1, 8, 0, 0, 0, 1, 0, 1, true, 2},
      {"square", 8410, 8410, 2, 1, 8, 0, 0, 0, 0, 0, 0, true, 1},
  };
  for (const Case& c : cases) {
    auto devmode = PortraitDevMode();
    devmode->dmPublic.dmOrientation = static_cast<short>(c.orientation);
    devmode->TicketAv = c.ticket;
    devmode->Rotation = c.rotation;
    devmode->AutoShortEdgeFirstAv = c.auto_short_edge;
    devmode->MaxPlotWidth = c.max_width;
    devmode->FoldedAv = c.folded;
    devmode->FoldMethod = c.fold_method;
    devmode->NoEricssonCompensation = c.no_ericsson;
    devmode->Extra180 = c.extra180;
    bool turn = !c.turn;
    EXPECT_EQ(ChooseTurnMode(c.width, c.length, *devmode, &turn), c.mode) << c.what;
    EXPECT_EQ(turn, c.turn) << c.what;
  }
}

TEST(ComputePageLayoutTest, A0PortraitWithoutMargins) {
  PageLayout layout{};
  auto devmode = PortraitDevMode();
  ASSERT_EQ(ComputePageLayout(&layout, Geometry(kA0Short, kA0Long), *devmode, false), 1);
  EXPECT_EQ(layout.ExtentX, kA0Short);
  EXPECT_EQ(layout.ExtentY, kA0Long);
  EXPECT_EQ(layout.LayoutFlags, 5);
  EXPECT_EQ(layout.Turned, 0);
  EXPECT_EQ(layout.TurnMode, 0);
  EXPECT_EQ(layout.SpanX, kA0Short);
  EXPECT_EQ(layout.SpanY, kA0Long);
  EXPECT_EQ(layout.PaperWidth, kA0Short);
  EXPECT_EQ(layout.PaperLength, kA0Long);
  EXPECT_EQ(layout.PrintWidth, kA0Short);
  EXPECT_EQ(layout.PrintHeight, kA0Long);
}

TEST(ComputePageLayoutTest, LandscapeTurnedByThePrinter) {
  PageLayout layout{};
  auto devmode = LandscapeDevMode();
  devmode->AutoShortEdgeFirstAv = 1;
  ASSERT_EQ(ComputePageLayout(&layout, Geometry(kA0Short, kA0Long, 5000), *devmode, false), 1);
  // A (the application's page) is turned, B (the page through the printer) is not.
  EXPECT_EQ(layout.PaperWidth, kA0Long);
  EXPECT_EQ(layout.PaperLength, kA0Short);
  EXPECT_EQ(layout.PrintWidth, kA0Long - 10000);
  EXPECT_EQ(layout.PrintHeight, kA0Short - 10000);
  EXPECT_EQ(layout.PrintLeft, 5000);
  EXPECT_EQ(layout.PrintTop, 5000);
  EXPECT_EQ(layout.ExtentX, kA0Short);
  EXPECT_EQ(layout.ExtentY, kA0Long);
  EXPECT_EQ(layout.Turned, 1);
  EXPECT_EQ(layout.LayoutFlags, 4);
  EXPECT_EQ(layout.TurnMode, 1);
  EXPECT_EQ(layout.OffsetX, 5000);
  EXPECT_EQ(layout.OffsetY, 5000);
  EXPECT_EQ(layout.OffsetX2, 5000);
  EXPECT_EQ(layout.OffsetY2, 5000);
  EXPECT_EQ(layout.SpanX, kA0Long - 5000);
  EXPECT_EQ(layout.SpanY, kA0Short - 5000);
}

TEST(ComputePageLayoutTest, FlagsAndSpansByShapeAndTurning) {
  struct Case {
    const char* what;
    std::int32_t width, length, orientation, rotation, folded;
    std::uint16_t flags;
    std::uint8_t turned, mode;
    std::int32_t extent_x, extent_y;
  };
  const Case cases[] = {
      {"landscape on the roll", kA0Short, kA0Long, 2, 0, 0, 2, 0, 0, kA0Long, kA0Short},
      {"landscape turned, folded", kA0Short, kA0Long, 2, 8, 1, 2, 1, 2, kA0Short, kA0Long},
      {"wide portrait paper", kA0Long, kA0Short, 1, 0, 0, 2, 0, 0, kA0Long, kA0Short},
  };
  for (const Case& c : cases) {
    auto devmode = PortraitDevMode();
    devmode->dmPublic.dmOrientation = static_cast<short>(c.orientation);
    devmode->TicketAv = 1;
    devmode->Rotation = c.rotation;
    devmode->FoldedAv = c.folded;
    devmode->FoldMethod = 1;
    PageLayout layout{};
    ComputePageLayout(&layout, Geometry(c.width, c.length, 3000), *devmode, false);
    EXPECT_EQ(layout.LayoutFlags, c.flags) << c.what;
    EXPECT_EQ(layout.Turned, c.turned) << c.what;
    EXPECT_EQ(layout.TurnMode, c.mode) << c.what;
    EXPECT_EQ(layout.ExtentX, c.extent_x) << c.what;
    EXPECT_EQ(layout.ExtentY, c.extent_y) << c.what;
    const bool across = c.turned && c.extent_x <= c.extent_y;
    EXPECT_EQ(layout.SpanX, (across ? c.extent_y : c.extent_x) - 3000) << c.what;
    EXPECT_EQ(layout.SpanY, (across ? c.extent_x : c.extent_y) - 3000) << c.what;
  }
}

TEST(ComputePageLayoutTest, NoMarginLayout) {
  auto devmode = PortraitDevMode();
  const PageGeometry geometry{kA0Short, kA0Long, 4000, 6000, kA0Short - 5000, kA0Long - 7000};
  PageLayout layout{};
  ComputePageLayout(&layout, geometry, *devmode, true);
  EXPECT_EQ(layout.OffsetX, 0);
  EXPECT_EQ(layout.OffsetY, 0);
  EXPECT_EQ(layout.ExtentX, kA0Short);
  EXPECT_EQ(layout.ExtentY, kA0Long);
  // With the job's margins in use, the plot covers the printable area only.
  devmode->UseMargins = 1;
  ComputePageLayout(&layout, geometry, *devmode, true);
  EXPECT_EQ(layout.ExtentX, kA0Short - 9000);
  EXPECT_EQ(layout.ExtentY, kA0Long - 13000);
  EXPECT_EQ(layout.PrintLeft, 4000);
  EXPECT_EQ(layout.PrintTop, 6000);
  // Margins count as offsets only without the no-margin layout.
  ComputePageLayout(&layout, geometry, *devmode, false);
  EXPECT_EQ(layout.OffsetX, 4000);
  EXPECT_EQ(layout.OffsetY, 6000);
  EXPECT_EQ(layout.ExtentX, kA0Short);
}

TEST(InitLineAttributesTest, DefaultsForResolution) {
  struct Case {
    std::uint32_t resolution;
    std::int32_t style_unit;
  };
  const Case cases[] = {{600, 12}, {300, 6}, {150, 3}, {25, 1}, {1, 1}};
  for (const Case& c : cases) {
    LineAttributes attributes;
    std::memset(&attributes, 0x33, sizeof(attributes));
    InitLineAttributes(&attributes, c.resolution);
    EXPECT_FLOAT_EQ(attributes.CurrentPenWidth, 0.0f);
    EXPECT_NEAR(attributes.WideLineWidth, 0.35 * c.resolution / 25.4, 1e-4) << c.resolution;
    EXPECT_NEAR(attributes.ThinLineWidth, 0.26 * c.resolution / 25.4, 1e-4) << c.resolution;
    EXPECT_EQ(attributes.LastJoin, -1);
    EXPECT_EQ(attributes.LastEndCap, -1);
    EXPECT_FLOAT_EQ(attributes.LastMiterLimit, 0.0f);
    EXPECT_EQ(attributes.StyleFlags, 0u);
    EXPECT_EQ(attributes.StyleCount, 0);
    EXPECT_EQ(attributes.StyleUnit, c.style_unit) << c.resolution;
    EXPECT_EQ(attributes.LineTypeState, 256);
  }
}

}  // namespace
