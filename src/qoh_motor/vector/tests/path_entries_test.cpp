// The path entries in raster mode: the engine draws into the band, black-and-white printing turns coloured
// pattern-copy strokes black, and nested engine calls are counted.

#include <gtest/gtest.h>

#include "base/winerror.h"
#include "gdi/engine_objects.h"
#include "vector/path_output.h"
#include "vector_device.h"

namespace {

using vector_testing::kBlack;
using vector_testing::kRed;
using vector_testing::kWhite;
using vector_testing::PathPoint;
using winplat::gdi::PathBuilder;

constexpr std::uint32_t kGrey = 0x808080;

class RasterEntriesTest : public vector_testing::VectorDeviceTest {
 protected:
  motor_testing::DeviceOptions Options() const override {
    motor_testing::DeviceOptions options;
    options.raster = true;
    return options;
  }
  void StartRaster(std::int32_t colour_setting) {
    pdev()->DevMode.Color = colour_setting;
    device_surface().Clear(kGrey);
    PathBuilder b;
    b.move_to(PathPoint(5, 10));
    b.line_to(PathPoint(50, 10));
    line_ = b.finish();
  }
  // A solid brush realized for the band surface, so the engine draws its device colour as it is.
  std::unique_ptr<vector_testing::SolidBrush> Brush(std::uint32_t colour) {
    auto brush = std::make_unique<vector_testing::SolidBrush>(colour);
    brush->brush.target = surface();
    return brush;
  }
  BOOL StrokeLine(vector_testing::SolidBrush& brush, MIX mix = vector_testing::kMixCopyPen) {
    return DrvStrokePath(surface(), &line_->obj, nullptr, nullptr, brush.obj(), nullptr, &cosmetic_, mix);
  }

  std::unique_ptr<winplat::gdi::Path> line_;
  LINEATTRS cosmetic_{};
};

struct MonochromeCase {
  std::int32_t colour_setting;  // DevMode.Color: 0 colour, 1 grey, 2 black and white
  std::uint32_t brush;
  std::uint32_t drawn;
};

class RasterStroke : public RasterEntriesTest, public ::testing::WithParamInterface<MonochromeCase> {};

TEST_P(RasterStroke, IsDrawnByTheEngineInTheColourThePrintingAllows) {
  const MonochromeCase& c = GetParam();
  StartRaster(c.colour_setting);
  auto brush = Brush(c.brush);
  ASSERT_TRUE(StrokeLine(*brush));
  EXPECT_EQ(device_surface().Colour(20, 10), c.drawn);
  EXPECT_EQ(device_surface().Colour(20, 30), kGrey);
  EXPECT_EQ(pdev()->EngineCallDepth, 0);
  EXPECT_EQ(TakeOutput(), "");  // the band goes out later, as raster
}

INSTANTIATE_TEST_SUITE_P(Table, RasterStroke,
                         ::testing::Values(MonochromeCase{2, kRed, kBlack}, MonochromeCase{3, kRed, kBlack},
                                           MonochromeCase{2, kWhite, kWhite}, MonochromeCase{0, kRed, kRed},
                                           MonochromeCase{1, kRed, kRed}));

TEST_F(RasterEntriesTest, OnlyPatternCopyIsTurnedBlack) {
  StartRaster(2);
  auto red = Brush(kRed);
  ASSERT_TRUE(StrokeLine(*red, 0x0F0F));  // merge pen (0xFA) keeps the brush
  EXPECT_EQ(red->obj()->iSolidColor, kRed);
}

TEST_F(RasterEntriesTest, ANestedEngineCallLeavesTheBrushAsItIs) {
  StartRaster(2);
  auto red = Brush(kRed);
  pdev()->EngineCallDepth = 1;
  ASSERT_TRUE(StrokeLine(*red));
  EXPECT_EQ(pdev()->EngineCallDepth, 1);
  EXPECT_EQ(device_surface().Colour(20, 10), kRed);
}

TEST_F(RasterEntriesTest, FillsAreDrawnByTheEngineToo) {
  StartRaster(2);
  PathBuilder b;
  b.move_to(PathPoint(10, 20));
  b.line_to(PathPoint(40, 20));
  b.line_to(PathPoint(40, 50));
  b.line_to(PathPoint(10, 50));
  b.close_figure();
  auto square = b.finish();
  auto red = Brush(kRed);
  ASSERT_TRUE(DrvFillPath(surface(), &square->obj, nullptr, red->obj(), nullptr, vector_testing::kMixCopyPen,
                          FP_ALTERNATEMODE));
  EXPECT_EQ(device_surface().Colour(25, 35), kBlack);
  EXPECT_EQ(device_surface().Colour(5, 35), kGrey);

  auto edge = Brush(kRed);
  auto inside = Brush(kWhite);
  device_surface().Clear(kGrey);
  ASSERT_TRUE(DrvStrokeAndFillPath(surface(), &square->obj, nullptr, nullptr, edge->obj(), &cosmetic_, inside->obj(),
                                   nullptr, vector_testing::kMixCopyPen, FP_ALTERNATEMODE));
  EXPECT_EQ(device_surface().Colour(25, 20), kBlack);  // the edge
  EXPECT_EQ(device_surface().Colour(25, 35), kWhite);  // the fill keeps its colour
}

TEST_F(RasterEntriesTest, AForeignSurfaceIsRefused) {
  StartRaster(0);
  SURFOBJ foreign{};
  auto red = Brush(kRed);
  EXPECT_FALSE(DrvStrokePath(&foreign, &line_->obj, nullptr, nullptr, red->obj(), nullptr, &cosmetic_,
                             vector_testing::kMixCopyPen));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
