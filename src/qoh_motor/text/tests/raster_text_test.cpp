// Raster mode: the engine draws the string into the band; coloured text comes out black, white text stays
// white, and the caller's brush is left as it was.

#include <gtest/gtest.h>

#include <cstdint>

#include "text_device.h"

namespace {

using text_testing::SolidBrush;
using vector_testing::DeviceSurface;

constexpr LONG kWidth = 200, kHeight = 100;
constexpr std::uint32_t kGrey = 0x808080;

class RasterTextTest : public text_testing::TextDeviceTest {
 protected:
  motor_testing::DeviceOptions Options() const override {
    motor_testing::DeviceOptions options;
    options.raster = true;
    return options;
  }
  void SetUp() override {
    TextDeviceTest::SetUp();
    ASSERT_TRUE(IsRasterMode(*pdev()));
    band_ = std::make_unique<DeviceSurface>(pdev(), kWidth, kHeight);
    reference_ = std::make_unique<DeviceSurface>(pdev(), kWidth, kHeight);
    font_ = text_testing::OpenFont(40);
    ASSERT_NE(font_, nullptr);
    text_ = winplat::gdi::make_text(*font_, u"Ag", POINTL{20, 60});
  }
  // The pixels of the band in the colour, and whether every one of them is where the engine draws the
  // string on its own (with `engine_colour`).
  void ExpectDrawnAsEngine(std::uint32_t colour, std::uint32_t engine_colour) {
    SolidBrush brush(engine_colour);
    brush.brush.target = reference_->so();
    reference_->Clear(kGrey);
    ASSERT_TRUE(EngTextOut(reference_->so(), &text_->obj, &font_->obj, nullptr, nullptr, nullptr, brush.obj(), nullptr,
                           nullptr, text_testing::kMixCopyPen));
    int inked = 0;
    int mismatches = 0;
    for (LONG y = 0; y < kHeight; ++y) {
      for (LONG x = 0; x < kWidth; ++x) {
        const bool engine_ink = reference_->Colour(x, y) == engine_colour;
        mismatches += band_->Colour(x, y) != (engine_ink ? colour : kGrey) ? 1 : 0;
        inked += engine_ink ? 1 : 0;
      }
    }
    EXPECT_GT(inked, 50);
    EXPECT_EQ(mismatches, 0);
  }
  // The engine hands the driver brushes prepared for its surface.
  BOOL DrawIntoBand(SolidBrush& brush) {
    brush.brush.target = band_->so();
    band_->Clear(kGrey);
    return DrvTextOut(band_->so(), &text_->obj, &font_->obj, nullptr, nullptr, nullptr, brush.obj(), nullptr, nullptr,
                      text_testing::kMixCopyPen);
  }
  std::unique_ptr<DeviceSurface> band_;
  std::unique_ptr<DeviceSurface> reference_;
  std::unique_ptr<text_testing::Font> font_;
  std::unique_ptr<text_testing::Text> text_;
};

TEST_F(RasterTextTest, ColouredTextIsDrawnBlackWithoutChangingTheCallersBrush) {
  for (const std::uint32_t colour : {0xFF0000u, 0x00FF00u, 0x000001u, 0xFFFFFEu}) {
    SCOPED_TRACE(colour);
    SolidBrush red(colour);
    ASSERT_TRUE(DrawIntoBand(red));
    EXPECT_EQ(red.obj()->iSolidColor, colour);
    ExpectDrawnAsEngine(0x000000, colour);
  }
}

TEST_F(RasterTextTest, WhiteTextStaysWhite) {
  SolidBrush white(0xFFFFFF);
  ASSERT_TRUE(DrawIntoBand(white));
  EXPECT_EQ(white.obj()->iSolidColor, 0xFFFFFFu);
  ExpectDrawnAsEngine(0xFFFFFF, 0xFFFFFF);
}

TEST_F(RasterTextTest, NoHpglIsWritten) {
  SolidBrush red(0xFF0000);
  ASSERT_TRUE(DrawIntoBand(red));
  EXPECT_EQ(TakeOutput(), "");
}

}  // namespace
