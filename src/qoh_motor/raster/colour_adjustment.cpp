// The job's colour adjustment on single pixels and colours, and the grey conversion of greyscale pages.

#include <algorithm>

#include "raster/colour_conversion.h"

namespace {

// Clamping happens in 32 bits before the narrowing cast, so 300 becomes 255 and -2 becomes 0
// instead of wrapping.
std::uint8_t ClampToByte(std::int32_t value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

bool IsColourPage(const PDEV& pdev) { return pdev.DevMode.dmPublic.dmColor == 2; }

// Contrast and brightness work channel by channel with the same amount.
template <class ChannelRule>
void ForEachChannel(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue, ChannelRule rule) {
  *red = rule(*red);
  *green = rule(*green);
  *blue = rule(*blue);
}

}  // namespace

// The lower branch pulls the channel towards 255 by (10000 - v) / 7500, and the upper branch
// scales it by (32500 - v) / 22500; both leave it unchanged at 10000. For channel 100 at intensity
// 6250: 100 + 3750 / 7500 × 155 = 177.5, truncated to 177.
std::uint8_t AdjustChannelIntensity(std::uint8_t channel, std::uint32_t intensity) {
  if (intensity == kNeutralIntensity) return channel;
  const float c = channel;
  const float v = static_cast<float>(intensity);
  float result;
  if (intensity < kNeutralIntensity) {
    result = c + (10000.0f - v) / 7500.0f * (255.0f - c);
  } else {
    result = (32500.0f - v) / 22500.0f * c;
  }
  // Truncated towards zero; only intensities outside 2500..32500 leave the byte range (by a few hundred at
  // most for a 16-bit intensity), and those are clamped.
  return ClampToByte(static_cast<std::int32_t>(result));
}

void AdjustContrast(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue, std::int32_t amount) {
  if (amount == 0) return;
  // Positive amounts stretch three times as fast as negative ones shrink: 10 gives factor 130 and
  // -10 gives 90. At 130, channel 200 becomes 130 × 72 / 100 + 128 = 221, and channel 28 gives -2,
  // clamped to 0.
  const std::int32_t factor = amount > 0 ? 100 + 3 * amount : 100 + amount;
  ForEachChannel(red, green, blue, [factor](std::uint8_t x) {
    return ClampToByte(factor * (static_cast<std::int32_t>(x) - 128) / 100 + 128);
  });
}

void AdjustBrightness(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue, std::int32_t amount) {
  if (amount == 0) return;
  ForEachChannel(red, green, blue, [amount](std::uint8_t channel) {
    const std::int32_t x = channel;
    // Darkening scales the channel towards 0, and brightening moves it towards 255 by the same
    // share of the headroom. Channel 100 with 20 gives 100 + 155 × 20 / 100 = 131; with -20 it
    // gives 80.
    return ClampToByte(amount < 0 ? x + x * amount / 100 : x + (255 - x) * amount / 100);
  });
}

void AdjustSaturation(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue, std::int32_t amount) {
  if (amount == 0) return;
  // Amount 25 doubles the saturation, -50 halves it, and -100 takes it to 0, which HslToRgb turns
  // into grey.
  const float factor =
      amount > 0 ? 1.0f + static_cast<float>(4 * amount) / 100.0f : 1.0f + static_cast<float>(amount) / 100.0f;
  HslColour hsl = RgbToHsl(*red, *green, *blue);
  hsl.Saturation = std::clamp(hsl.Saturation * factor, 0.0f, 1.0f);
  HslToRgb(hsl, red, green, blue);
}

HslColour RgbToHsl(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  const float r = red / 255.0f;
  const float g = green / 255.0f;
  const float b = blue / 255.0f;
  const float max = std::max({r, g, b});
  const float min = std::min({r, g, b});
  HslColour hsl{};
  hsl.Lightness = (max + min) / 2.0f;
  // Grey pixels get hue -1, the mark HslToRgb checks to skip the hue maths.
  if (max == min) {
    hsl.Hue = -1.0f;
    hsl.Saturation = 0.0f;
    return hsl;
  }
  const float span = max - min;
  hsl.Saturation = hsl.Lightness <= 0.5f ? span / (max + min) : span / (2.0f - max - min);
  const float rd = (max - r) / span;
  const float gd = (max - g) / span;
  const float bd = (max - b) / span;
  float hue;
  if (r == max) {
    // Pure red 255,0,0 takes this branch: bd = 1 and hue = 6 / 6 = 1, which HslToRgb folds back to
    // sextant 0 and returns as 255,0,0.
    hue = g == min ? 5.0f + bd : 1.0f - gd;
  } else if (g == max) {
    hue = b == min ? 1.0f + rd : 3.0f - bd;
  } else {
    hue = r == min ? 3.0f + gd : 5.0f - rd;
  }
  hsl.Hue = hue / 6.0f;
  return hsl;
}

void HslToRgb(const HslColour& hsl, std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue) {
  const float l = hsl.Lightness;
  const float s = hsl.Saturation;
  auto to_byte = [](float value) { return ClampToByte(static_cast<std::int32_t>(value * 255.0f + 0.5f)); };
  if (s == 0.0f || hsl.Hue == -1.0f) {
    *red = *green = *blue = to_byte(l);
    return;
  }
  // v and m are the largest and smallest channel; for pure red, with l 0.5 and s 1, v = 1 and m =
  // 0.
  const float v = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
  const float m = 2.0f * l - v;
  const float scaled = hsl.Hue * 6.0f;
  int sextant = static_cast<int>(scaled);
  const float fraction = scaled - static_cast<float>(sextant);
  // Within a sextant one channel rises from m to v and another falls from v to m, by the hue's
  // fraction.
  const float mid_up = m + fraction * (v - m);
  const float mid_down = v - fraction * (v - m);
  if (sextant >= 6) sextant = 0;  // hue exactly 1
  float rgb[3];
  switch (sextant) {
    case 0: rgb[0] = v, rgb[1] = mid_up, rgb[2] = m; break;
    case 1: rgb[0] = mid_down, rgb[1] = v, rgb[2] = m; break;
    case 2: rgb[0] = m, rgb[1] = v, rgb[2] = mid_up; break;
    case 3: rgb[0] = m, rgb[1] = mid_down, rgb[2] = v; break;
    case 4: rgb[0] = mid_up, rgb[1] = m, rgb[2] = v; break;
    default: rgb[0] = v, rgb[1] = m, rgb[2] = mid_down; break;
  }
  *red = to_byte(rgb[0]);
  *green = to_byte(rgb[1]);
  *blue = to_byte(rgb[2]);
}

// The pixel is stored blue, green, red. Intensity is applied channel by channel, then contrast,
// saturation and brightness, each working on the previous step's output.
void ApplyColourAdjustments(std::uint8_t* pixel, const PDEV* pdev) {
  const COLORADJUSTMENT& adjustment = pdev->DevMode.ColorAdjustment;
  std::uint8_t* blue = &pixel[0];
  std::uint8_t* green = &pixel[1];
  std::uint8_t* red = &pixel[2];
  *red = AdjustChannelIntensity(*red, adjustment.caRedGamma);
  *green = AdjustChannelIntensity(*green, adjustment.caGreenGamma);
  *blue = AdjustChannelIntensity(*blue, adjustment.caBlueGamma);
  AdjustContrast(red, green, blue, adjustment.caContrast);
  AdjustSaturation(red, green, blue, adjustment.caColorfulness);
  AdjustBrightness(red, green, blue, adjustment.caBrightness);
}

bool MakeChannelTables(const COLORADJUSTMENT& adjustment, ChannelTables* tables) {
  // Saturation mixes the channels, so a per-channel table cannot express it. When colorfulness is
  // set, the tables are left untouched and false is returned.
  if (adjustment.caColorfulness != 0) return false;
  // Every other step works channel by channel, so the three channels of one value go through it together.
  for (std::uint32_t value = 0; value < 256; ++value) {
    const auto channel = static_cast<std::uint8_t>(value);
    std::uint8_t red = AdjustChannelIntensity(channel, adjustment.caRedGamma);
    std::uint8_t green = AdjustChannelIntensity(channel, adjustment.caGreenGamma);
    std::uint8_t blue = AdjustChannelIntensity(channel, adjustment.caBlueGamma);
    AdjustContrast(&red, &green, &blue, adjustment.caContrast);
    // This is the order ApplyColourAdjustments uses without saturation, so table lookups match the
    // per-pixel path whenever colorfulness is 0.
    AdjustBrightness(&red, &green, &blue, adjustment.caBrightness);
    tables->Red[value] = red;
    tables->Green[value] = green;
    tables->Blue[value] = blue;
  }
  return true;
}

void ApplyGreyConversion(PDEV* pdev, std::uint32_t* colour, bool force_grey, bool skip_adjustment) {
  // The colour's low byte is taken as blue, matching the pixel order ApplyColourAdjustments
  // expects; the top byte passes through unchanged.
  std::uint8_t pixel[3] = {static_cast<std::uint8_t>(*colour), static_cast<std::uint8_t>(*colour >> 8),
                           static_cast<std::uint8_t>(*colour >> 16)};
  if (pdev->HasColourAdjustment && !skip_adjustment) ApplyColourAdjustments(pixel, pdev);
  if (!IsColourPage(*pdev)) {
    // Greyscale pages get a grey level when DevMode.Color is below 2 or grey is forced; otherwise
    // every pixel becomes pure black or pure white.
    if (pdev->DevMode.Color < 2 || force_grey) {
      pixel[0] = pixel[1] = pixel[2] = GreyValue(pixel[2], pixel[1], pixel[0]);
    } else {
      // Black and white: everything but white is ink.
      const bool white = pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255;
      pixel[0] = pixel[1] = pixel[2] = white ? 255 : 0;
    }
  }
  *colour = (*colour & 0xFF000000u) | static_cast<std::uint32_t>(pixel[0]) |
            static_cast<std::uint32_t>(pixel[1]) << 8 | static_cast<std::uint32_t>(pixel[2]) << 16;
}
