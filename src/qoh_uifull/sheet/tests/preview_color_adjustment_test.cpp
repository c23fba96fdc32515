// The preview's palette adjustment: gammas, contrast, saturation and brightness.

#include "sheet/preview_color_adjustment.h"

#include <gtest/gtest.h>

namespace {

// Identity adjustment: each gamma and the reference white at 10000, caSize set as the Win32
// structure requires, and every other field zeroed, so contrast, brightness and colourfulness are
// all 0.
COLORADJUSTMENT Neutral() {
  COLORADJUSTMENT adjustment{};
  adjustment.caSize = sizeof adjustment;
  adjustment.caRedGamma = adjustment.caGreenGamma = adjustment.caBlueGamma = 10000;
  adjustment.caReferenceWhite = 10000;
  return adjustment;
}

// Equality on the three channels only.
bool Same(PaletteColor a, PaletteColor b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

TEST(PreviewColorAdjustment, NeutralSettingsLeaveEveryEntry) {
  // Steps of 15, 17 and 51 each divide 255, so every channel samples both ends: 18 reds, 16 greens
  // and 6 blues, 1728 colours in all.
  for (int r = 0; r < 256; r += 15) {
    for (int g = 0; g < 256; g += 17) {
      for (int b = 0; b < 256; b += 51) {
        const PaletteColor color{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                 static_cast<std::uint8_t>(b)};
        ASSERT_TRUE(Same(AdjustPreviewColor(Neutral(), color), color)) << r << "," << g << "," << b;
      }
    }
  }
}

// Gamma 10000 leaves a value as it is, and for any input 2500 gives 255 and 32500 gives 0.
// Midpoints fall halfway: 100 at 6250 gives 177, halfway from 255 to 100, and 200 at 21250 gives
// 100, halfway from 200 to 0.
TEST(PreviewColorAdjustment, ChannelGamma) {
  const struct {
    std::uint8_t value;
    std::uint16_t gamma;
    std::uint8_t result;
  } cases[] = {
      {100, 10000, 100}, {0, 2500, 255},    {100, 2500, 255}, {100, 6250, 177},
      {100, 32500, 0},   {200, 21250, 100}, {100, 1344, 255},  // below 2500 the formula passes 255: held there
      {100, 65000, 0},                                         // above 32500 it turns negative: held at 0
      {255, 40000, 0},   {0, 65535, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ApplyChannelGamma(c.value, c.gamma), c.result) << int(c.value) << " " << c.gamma;
}

// A gamma touches only its own channel: red at 2500 becomes 255 and blue at 32500 becomes 0, while
// the other two stay.
TEST(PreviewColorAdjustment, OnlyTheChannelOfEachGammaChanges) {
  COLORADJUSTMENT adjustment = Neutral();
  adjustment.caRedGamma = 2500;
  EXPECT_TRUE(Same(AdjustPreviewColor(adjustment, {10, 20, 30}), {255, 20, 30}));
  adjustment = Neutral();
  adjustment.caBlueGamma = 32500;
  EXPECT_TRUE(Same(AdjustPreviewColor(adjustment, {10, 20, 30}), {10, 20, 0}));
}

// Negative percentages pull toward 128: -50 on 200 gives 164, half the distance, and -100 flattens
// every value to 128. The value 128 itself never moves.
TEST(PreviewColorAdjustment, Contrast) {
  const struct {
    std::int32_t percent;
    std::uint8_t value, result;
  } cases[] = {{50, 128, 128}, {50, 200, 255},  {-50, 200, 164}, {-50, 0, 64},
               {50, 60, 0},    {-100, 17, 128}, {10, 100, 92}};
  for (const auto& c : cases) {
    // A grey input, so every channel must agree; red and blue are checked.
    const PaletteColor out = ApplyContrast({c.value, c.value, c.value}, c.percent);
    EXPECT_EQ(out.red, c.result) << c.percent << " on " << int(c.value);
    EXPECT_EQ(out.blue, c.result);
  }
}

// Positive percentages move a value toward 255 and negative ones toward 0 by that share: 50 on 100
// gives 177 (100 + 155/2), -50 gives 50, and 300 or -300 clamp.
TEST(PreviewColorAdjustment, Brightness) {
  const struct {
    std::int32_t percent;
    std::uint8_t value, result;
  } cases[] = {{50, 100, 177}, {-50, 100, 50}, {100, 3, 255}, {-100, 200, 0}, {300, 100, 255}, {-300, 100, 0}};
  for (const auto& c : cases) EXPECT_EQ(ApplyBrightness({c.value, 0, 0}, c.percent).red, c.result) << c.percent;
}

// +50 triples the HSL saturation and -50 halves it, with the hue kept. +100 on 200,50,50 would
// pass 1 and is held there, giving 250,0,0, while -100 leaves a grey of 125, the lightness midway
// between 200 and 50.
TEST(PreviewColorAdjustment, SaturationScalesTheHslSaturation) {
  EXPECT_TRUE(Same(ApplySaturation({90, 90, 90}, 50), {90, 90, 90}));  // a grey has no hue
  const PaletteColor color{150, 100, 100};
  const HslColor before = RgbToHsl(color);
  const HslColor up = RgbToHsl(ApplySaturation(color, 50));
  const HslColor down = RgbToHsl(ApplySaturation(color, -50));
  EXPECT_NEAR(up.saturation, before.saturation * 3, 0.02);
  EXPECT_NEAR(down.saturation, before.saturation / 2, 0.02);
  EXPECT_NEAR(up.hue, before.hue, 0.01);
  EXPECT_TRUE(Same(ApplySaturation({200, 50, 50}, 100), {250, 0, 0}));  // limited to 1
  EXPECT_TRUE(Same(ApplySaturation({200, 50, 50}, -100), {125, 125, 125}));
}

TEST(PreviewColorAdjustment, HslRoundTripsAndTies) {
  const struct {
    PaletteColor color;
    double hue;
  } cases[] = {{{255, 0, 0}, 0.0},       {{0, 255, 0}, 1.0 / 3},   {{0, 0, 255}, 2.0 / 3},
               {{255, 255, 0}, 1.0 / 6}, {{255, 0, 255}, 5.0 / 6}, {{0, 255, 255}, 0.5}};
  for (const auto& c : cases) {
    const HslColor hsl = RgbToHsl(c.color);
    // Pure red is reported with hue 1.0, not 0.0, yet it still converts back exactly.
    EXPECT_NEAR(hsl.hue, c.hue == 0.0 ? 1.0 : c.hue, 1e-9) << int(c.color.red) << "," << int(c.color.green);
    EXPECT_TRUE(Same(HslToRgb(hsl), c.color));
  }
  const HslColor grey = RgbToHsl({40, 40, 40});
  EXPECT_EQ(grey.hue, -1.0);
  EXPECT_EQ(grey.saturation, 0.0);
  // Colours along the green-red diagonal with blue fixed at 77 must survive the round trip
  // exactly.
  for (int v = 0; v < 256; ++v) {
    const PaletteColor color{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(255 - v), 77};
    ASSERT_TRUE(Same(HslToRgb(RgbToHsl(color)), color)) << v;
  }
}

TEST(PreviewColorAdjustment, StepsRunInOrderAndSkipZeroPercentages) {
  COLORADJUSTMENT adjustment = Neutral();
  adjustment.caContrast = 50;
  adjustment.caBrightness = -50;
  // Contrast first (200 -> 255), then brightness (255 -> 127); the other order would give 164.
  EXPECT_EQ(AdjustPreviewColor(adjustment, {200, 200, 200}).green, 127);
}

}  // namespace
