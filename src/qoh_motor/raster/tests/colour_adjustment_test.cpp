// Colour adjustment tables, grey conversion of single colours and whole rows.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "raster/colour_conversion.h"

namespace {

struct Rgb {
  std::uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

std::unique_ptr<PDEV> DeviceWith(short dm_color, std::int32_t color = 0) {
  auto pdev = std::make_unique<PDEV>();
  pdev->DevMode.dmPublic.dmColor = dm_color;
  pdev->DevMode.Color = color;
  COLORADJUSTMENT& adjustment = pdev->DevMode.ColorAdjustment;
  adjustment.caRedGamma = adjustment.caGreenGamma = adjustment.caBlueGamma = 10000;
  return pdev;
}

TEST(ChannelIntensity, Table) {
  struct Case {
    std::uint32_t intensity;
    std::uint8_t channel, result;
  };
  const Case cases[] = {
      {10000, 123, 123}, {2500, 0, 255},   {2500, 100, 255}, {32500, 200, 0},  {21250, 200, 100},
      {21250, 255, 127}, {6250, 0, 127},   {6250, 255, 255}, {17500, 90, 60},  {10001, 255, 254},
      // Beyond the formula's range the result stays a byte.
      {1344, 0, 255},    {1344, 200, 255}, {65000, 200, 0},  {65000, 255, 0},  {0, 10, 255},
      {65535, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AdjustChannelIntensity(c.channel, c.intensity), c.result) << c.intensity << " " << int(c.channel);
  }
}

TEST(ChannelIntensity, ClampsAcrossTheWholeSettingsRange) {
  for (std::uint32_t intensity = 1344; intensity <= 65000; intensity += 97) {
    std::uint8_t previous = 0;
    for (int channel = 0; channel < 256; ++channel) {
      const std::uint8_t result = AdjustChannelIntensity(static_cast<std::uint8_t>(channel), intensity);
      if (intensity < 2500) {
        EXPECT_EQ(result, 255) << intensity;
      }
      if (intensity > 32500) {
        EXPECT_EQ(result, 0) << intensity;
      }
      EXPECT_GE(result, previous) << intensity << " " << channel;  // no wrap-around anywhere
      previous = result;
    }
  }
}

Rgb Contrast(Rgb c, int amount) {
  AdjustContrast(&c.r, &c.g, &c.b, amount);
  return c;
}
Rgb Brightness(Rgb c, int amount) {
  AdjustBrightness(&c.r, &c.g, &c.b, amount);
  return c;
}
Rgb Saturation(Rgb c, int amount) {
  AdjustSaturation(&c.r, &c.g, &c.b, amount);
  return c;
}

TEST(ChannelRules, ContrastAndBrightness) {
  EXPECT_EQ(Contrast({129, 127, 128}, 100), (Rgb{132, 124, 128}));
  EXPECT_EQ(Contrast({0, 255, 200}, -100), (Rgb{128, 128, 128}));
  EXPECT_EQ(Contrast({0, 255, 200}, 100), (Rgb{0, 255, 255}));
  EXPECT_EQ(Contrast({100, 200, 50}, -50), (Rgb{114, 164, 89}));  // 50 * -28 / 100 truncates to -14
  EXPECT_EQ(Contrast({100, 200, 50}, 0), (Rgb{100, 200, 50}));
  EXPECT_EQ(Brightness({10, 200, 255}, -100), (Rgb{0, 0, 0}));
  EXPECT_EQ(Brightness({10, 200, 0}, 100), (Rgb{255, 255, 255}));
  EXPECT_EQ(Brightness({100, 201, 0}, -50), (Rgb{50, 101, 0}));
  EXPECT_EQ(Brightness({100, 201, 0}, 50), (Rgb{177, 228, 127}));
}

TEST(ChannelRules, SaturationKeepsGreysAndScalesColours) {
  for (int amount : {-100, -30, 40, 100}) {
    for (std::uint8_t grey : {0, 1, 77, 128, 254, 255}) {
      EXPECT_EQ(Saturation({grey, grey, grey}, amount), (Rgb{grey, grey, grey})) << amount;
    }
  }
  EXPECT_EQ(Saturation({200, 100, 100}, -100), (Rgb{150, 150, 150}));  // no saturation left: lightness
  EXPECT_EQ(Saturation({150, 100, 100}, 100), (Rgb{250, 0, 0}));      // saturation clamped to 1
  EXPECT_EQ(Saturation({200, 100, 100}, 0), (Rgb{200, 100, 100}));
}

TEST(HslConversion, RoundTripsEveryHueSextant) {
  const Rgb colours[] = {{255, 0, 0},   {255, 128, 0}, {128, 255, 0}, {0, 255, 64},  {0, 128, 255},
                         {64, 0, 255},  {255, 0, 128}, {10, 20, 30},  {250, 240, 5}, {1, 2, 3}};
  for (const Rgb& c : colours) {
    const HslColour hsl = RgbToHsl(c.r, c.g, c.b);
    EXPECT_GE(hsl.Hue, 0.0f);
    EXPECT_LE(hsl.Hue, 1.0f);
    Rgb back{};
    HslToRgb(hsl, &back.r, &back.g, &back.b);
    EXPECT_EQ(back, c) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
  const HslColour grey = RgbToHsl(90, 90, 90);
  EXPECT_EQ(grey.Hue, -1.0f);
  EXPECT_EQ(grey.Saturation, 0.0f);
  const HslColour red = RgbToHsl(255, 0, 0);
  EXPECT_FLOAT_EQ(red.Hue, 1.0f);  // 5 + b' with b' = 1: the top of the range, taken as sextant 0
  EXPECT_FLOAT_EQ(red.Saturation, 1.0f);
  EXPECT_FLOAT_EQ(red.Lightness, 0.5f);
}

TEST(FullAdjustment, RunsInItsOrderOnBlueGreenRed) {
  auto pdev = DeviceWith(DMCOLOR_COLOR);
  COLORADJUSTMENT& adjustment = pdev->DevMode.ColorAdjustment;
  adjustment.caRedGamma = 2500;     // red to white first
  adjustment.caBrightness = -50;    // then everything halved
  std::uint8_t pixel[3] = {100, 60, 20};  // blue, green, red
  ApplyColourAdjustments(pixel, pdev.get());
  EXPECT_EQ(pixel[2], 128);
  EXPECT_EQ(pixel[1], 30);
  EXPECT_EQ(pixel[0], 50);
}

TEST(GreyConversion, SingleColours) {
  struct Case {
    const char* what;
    short dm_color;
    std::int32_t color;
    bool force;
    std::uint32_t colour, result;
  };
  const Case cases[] = {
      {"colour page keeps the colour", DMCOLOR_COLOR, 0, true, 0x00123456, 0x00123456},
      {"pure red", DMCOLOR_MONOCHROME, 0, false, 0x00FF0000, 0x004C4C4C},
      {"pure green", DMCOLOR_MONOCHROME, 1, false, 0x0000FF00, 0x00969696},
      {"pure blue", DMCOLOR_MONOCHROME, 0, false, 0x000000FF, 0x001C1C1C},
      {"black and white: light grey becomes black", DMCOLOR_MONOCHROME, 2, false, 0x00F0F0F0, 0},
      {"black and white: white stays", DMCOLOR_MONOCHROME, 2, false, 0x00FFFFFF, 0x00FFFFFF},
      {"black and white, forced: the grey value", DMCOLOR_MONOCHROME, 2, true, 0x00F0F0F0, 0x00F0F0F0},
      {"the top byte is kept", DMCOLOR_MONOCHROME, 3, false, 0x7F010203, 0x7F000000},
  };
  for (const Case& c : cases) {
    auto pdev = DeviceWith(c.dm_color, c.color);
    std::uint32_t colour = c.colour;
    ApplyGreyConversion(pdev.get(), &colour, c.force, false);
    EXPECT_EQ(colour, c.result) << c.what;
  }
}

TEST(GreyConversion, AdjustsUnlessAskedToSkip) {
  auto pdev = DeviceWith(DMCOLOR_COLOR);
  pdev->DevMode.ColorAdjustment.caBrightness = -100;
  pdev->HasColourAdjustment = 1;
  std::uint32_t colour = 0x00808080;
  ApplyGreyConversion(pdev.get(), &colour, false, true);
  EXPECT_EQ(colour, 0x00808080u);
  ApplyGreyConversion(pdev.get(), &colour, false, false);
  EXPECT_EQ(colour, 0u);
}

std::vector<std::uint8_t> SampleRow() {
  // Blue, green, red: runs of equal pixels, the 0xFE background, drawn white and colours.
  return {1, 2, 3, 1, 2, 3, 0xFE, 0xFE, 0xFE, 0xFF, 0xFF, 0xFF, 0xFE, 0xFE, 0xFE, 200, 100, 50,
          9, 8, 7, 9, 8, 7, 9, 8, 7, 0, 0, 0xFF, 40, 50, 60, 70, 80, 90};
}

TEST(RowConversion, SwapCopiesAndConvertsInPlace) {
  const std::vector<std::uint8_t> row = SampleRow();
  const auto count = static_cast<std::int32_t>(row.size() / 3);
  auto pdev = DeviceWith(DMCOLOR_COLOR);
  std::vector<std::uint8_t> expected = row;
  for (std::size_t i = 0; i < expected.size(); i += 3) std::swap(expected[i], expected[i + 2]);
  for (std::uint32_t options : {kConvertSwap, kConvertSwap | kConvertBackgroundToWhite}) {
    std::vector<std::uint8_t> copy(row.size());
    ConvertRasterRow(pdev.get(), row.data(), count, copy.data(), 0xFE, options);
    EXPECT_EQ(copy, expected) << options;
    std::vector<std::uint8_t> in_place = row;
    ConvertRasterRow(pdev.get(), in_place.data(), count, in_place.data(), 0xFE, options);
    EXPECT_EQ(in_place, expected) << options;
  }
  std::vector<std::uint8_t> same = row, copied(row.size());
  ConvertRasterRow(pdev.get(), same.data(), count, same.data(), 0xFE, 0);
  ConvertRasterRow(pdev.get(), row.data(), count, copied.data(), 0xFE, 0);
  EXPECT_EQ(same, row);
  EXPECT_EQ(copied, row);
}

TEST(RowConversion, SwapOfLongRowsMatchesPixelByPixel) {
  auto pdev = DeviceWith(DMCOLOR_COLOR);
  for (std::int32_t count : {1, 7, 8, 9, 16, 23, 100}) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(count) * 3);
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<std::uint8_t>(i * 31 + 7);
    std::vector<std::uint8_t> expected = row;
    for (std::size_t i = 0; i < expected.size(); i += 3) std::swap(expected[i], expected[i + 2]);
    ConvertRasterRow(pdev.get(), row.data(), count, row.data(), 0xFE, kConvertSwap);
    EXPECT_EQ(row, expected) << count;
  }
}

TEST(RowConversion, AdjustmentTurnsOnlyTheBackgroundWhite) {
  auto pdev = DeviceWith(DMCOLOR_COLOR);
  pdev->DevMode.ColorAdjustment.caBrightness = -50;
  pdev->HasColourAdjustment = 1;
  std::vector<std::uint8_t> row = SampleRow();
  const auto count = static_cast<std::int32_t>(row.size() / 3);
  ConvertRasterRow(pdev.get(), row.data(), count, row.data(), 0xFE,
                   kConvertSwap | kConvertAdjust | kConvertBackgroundToWhite);
  const std::vector<std::uint8_t> expected = {2, 1, 1, 2, 1, 1, 255, 255, 255, 128, 128, 128, 255, 255, 255,
                                              25, 50, 100, 4, 4, 5, 4, 4, 5, 4, 4, 5, 128, 0, 0,
                                              30, 25, 20, 45, 40, 35};
  EXPECT_EQ(row, expected);
}

TEST(RowConversion, GreyRowsShrinkInPlace) {
  auto pdev = DeviceWith(DMCOLOR_MONOCHROME);
  std::vector<std::uint8_t> row = SampleRow();
  const auto count = static_cast<std::int32_t>(row.size() / 3);
  ConvertRasterRow(pdev.get(), row.data(), count, row.data(), 0xFE, kConvertSwap | kConvertGrey);
  const std::vector<std::uint8_t> grey = {2, 2, 254, 255, 254, 96, 7, 7, 7, 76, 51, 81};
  EXPECT_EQ(std::vector<std::uint8_t>(row.begin(), row.begin() + count), grey);
  // With adjustment the background is white; drawn white is adjusted like any colour.
  pdev->DevMode.ColorAdjustment.caBrightness = -50;
  pdev->HasColourAdjustment = 1;
  row = SampleRow();
  ConvertRasterRow(pdev.get(), row.data(), count, row.data(), 0xFE,
                   kConvertSwap | kConvertAdjust | kConvertBackgroundToWhite | kConvertGrey);
  EXPECT_EQ(row[2], 255);
  EXPECT_EQ(row[3], 128);
  EXPECT_EQ(row[4], 255);
}

// Each pixel on its own, as the conversion is defined: the background white, the others adjusted, then grey.
std::vector<std::uint8_t> ConvertPixelByPixel(const PDEV* pdev, const std::vector<std::uint8_t>& row,
                                              std::uint32_t options) {
  std::vector<std::uint8_t> converted;
  for (std::size_t i = 0; i < row.size(); i += 3) {
    std::uint8_t pixel[3] = {row[i], row[i + 1], row[i + 2]};
    const bool background = pixel[0] == 0xFE && pixel[1] == 0xFE && pixel[2] == 0xFE;
    if ((options & kConvertBackgroundToWhite) && background) {
      pixel[0] = pixel[1] = pixel[2] = 255;
    } else if (options & kConvertAdjust) {
      ApplyColourAdjustments(pixel, pdev);
    }
    if (options & kConvertGrey) {
      converted.push_back(GreyValue(pixel[2], pixel[1], pixel[0]));
    } else {
      converted.insert(converted.end(), {pixel[2], pixel[1], pixel[0]});
    }
  }
  return converted;
}

// Runs of one colour of any length, so that blocks of one colour, blocks that repeat the block before and
// blocks that change part way all occur: the background, drawn white, and any colour.
std::vector<std::uint8_t> RowOfRuns(std::mt19937& random, std::int32_t count) {
  std::vector<std::uint8_t> row;
  while (row.size() < 3 * static_cast<std::size_t>(count)) {
    const std::uint32_t kind = random() % 4;
    std::uint8_t pixel[3];
    for (std::uint8_t& channel : pixel) {
      channel = kind == 0 ? 0xFE : kind == 1 ? 0xFF : static_cast<std::uint8_t>(random());
    }
    if (kind == 3) pixel[random() % 3] = 0xFE;  // near the background, yet not it
    for (std::uint32_t run = 1 + random() % 48; run > 0 && row.size() < 3 * static_cast<std::size_t>(count); --run) {
      row.insert(row.end(), pixel, pixel + 3);
    }
  }
  return row;
}

TEST(RowConversion, MatchesThePixelByPixelConversionForEveryAdjustment) {
  struct Adjustment {
    WORD red, green, blue;
    SHORT contrast, colourfulness, brightness;
  };
  const Adjustment adjustments[] = {
      {10000, 10000, 10000, 0, 0, -20}, {2500, 10000, 32500, 0, 0, 0},   {6000, 14000, 10000, 30, 0, 10},
      {10000, 10000, 10000, -50, 0, -100}, {1344, 65000, 10001, 100, 0, 100},
      // A saturation change mixes the channels.
      {10000, 10000, 10000, 0, 40, -20}, {8000, 12000, 10000, -20, -60, 30},
  };
  const std::uint32_t options[] = {
      kConvertSwap | kConvertAdjust, kConvertSwap | kConvertAdjust | kConvertBackgroundToWhite,
      kConvertSwap | kConvertAdjust | kConvertBackgroundToWhite | kConvertGrey, kConvertSwap | kConvertGrey};
  std::mt19937 random(44);
  for (const Adjustment& a : adjustments) {
    auto pdev = DeviceWith(DMCOLOR_COLOR);
    COLORADJUSTMENT& adjustment = pdev->DevMode.ColorAdjustment;
    adjustment.caRedGamma = a.red;
    adjustment.caGreenGamma = a.green;
    adjustment.caBlueGamma = a.blue;
    adjustment.caContrast = a.contrast;
    adjustment.caColorfulness = a.colourfulness;
    adjustment.caBrightness = a.brightness;
    pdev->HasColourAdjustment = 1;
    for (std::uint32_t option : options) {
      for (std::int32_t count : {1, 15, 16, 17, 33, 48, 700}) {
        const std::vector<std::uint8_t> row = RowOfRuns(random, count);
        const std::vector<std::uint8_t> expected = ConvertPixelByPixel(pdev.get(), row, option);
        std::vector<std::uint8_t> copy(row.size()), in_place = row;
        ConvertRasterRow(pdev.get(), row.data(), count, copy.data(), 0xFE, option);
        ConvertRasterRow(pdev.get(), in_place.data(), count, in_place.data(), 0xFE, option);
        copy.resize(expected.size());
        in_place.resize(expected.size());
        EXPECT_EQ(copy, expected) << a.red << " " << a.colourfulness << " " << option << " " << count;
        EXPECT_EQ(in_place, expected) << a.red << " " << a.colourfulness << " " << option << " " << count;
      }
    }
  }
}

TEST(ChannelTables, OnlyForAdjustmentsThatKeepTheChannelsApart) {
  COLORADJUSTMENT adjustment{};
  adjustment.caRedGamma = 2500;
  adjustment.caGreenGamma = adjustment.caBlueGamma = 10000;
  adjustment.caBrightness = -50;
  ChannelTables tables{};
  ASSERT_TRUE(MakeChannelTables(adjustment, &tables));
  EXPECT_EQ(tables.Red[20], 128);  // to white, then halved
  EXPECT_EQ(tables.Green[60], 30);
  EXPECT_EQ(tables.Blue[100], 50);
  adjustment.caColorfulness = 10;
  tables.Red[20] = 7;
  EXPECT_FALSE(MakeChannelTables(adjustment, &tables));
  EXPECT_EQ(tables.Red[20], 7);
}

}  // namespace
