/*
 * Maps one palette colour through a COLORADJUSTMENT. The per-channel gammas run first, then
 * contrast, saturation and brightness in that order, and each of the last three is skipped at 0.
 * Saturation works through an HSL round trip with RgbToHsl and HslToRgb. The other steps work per
 * channel on bytes, with results clamped to 0..255.
 */
#include "sheet/preview_color_adjustment.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kNeutralGamma = 10000;
constexpr double kFullIntensityGamma = 2500.0;  // and below: full intensity
constexpr double kBlackGamma = 32500.0;         // and above: black

// The formulas run past the byte range for extreme settings (gammas outside 2500..32500, percentages
// outside -100..100): results are held to it rather than wrapped.
std::uint8_t ToByte(double value) { return static_cast<std::uint8_t>(std::clamp(std::trunc(value), 0.0, 255.0)); }

std::uint8_t RoundedByte(double unit) {
  return static_cast<std::uint8_t>(std::clamp(std::floor(unit * 255.0 + 0.5), 0.0, 255.0));
}

}  // namespace

std::uint8_t ApplyChannelGamma(std::uint8_t value, std::uint16_t gamma) {
  if (gamma == kNeutralGamma) return value;
  const double v = value;
  // Gammas below neutral lift the value toward 255 and reach it at 2500; e.g. value 100 with gamma
  // 6250 gives 100 + 0.5 * 155 = 177.5, which truncates to 177.
  if (gamma < kNeutralGamma) {
    return ToByte(v + (kNeutralGamma - gamma) / (kNeutralGamma - kFullIntensityGamma) * (255.0 - v));
  }
  // Gammas above neutral scale the value down linearly to 0 at 32500; e.g. gamma 21250 halves it.
  return ToByte((kBlackGamma - gamma) / (kBlackGamma - kNeutralGamma) * v);
}

PaletteColor ApplyContrast(PaletteColor color, std::int32_t percent) {
  // Negative contrast narrows the spread around 128 and positive contrast widens it up to
  // fourfold. E.g. percent 50 gives factor 250, so 200 becomes 72 * 250 / 100 + 128 = 308, which
  // is clamped to 255.
  const std::int32_t factor = percent <= 0 ? percent + 100 : 3 * percent + 100;
  const auto channel = [factor](std::uint8_t v) {
    return static_cast<std::uint8_t>(std::clamp(factor * (v - 128) / 100 + 128, 0, 255));
  };
  return {channel(color.red), channel(color.green), channel(color.blue)};
}

PaletteColor ApplyBrightness(PaletteColor color, std::int32_t percent) {
  const auto channel = [percent](std::uint8_t v) {
    const double value = v;
    // Positive brightness moves the value toward 255 by that percentage of the remaining distance,
    // and negative brightness scales it toward 0; e.g. 100 at +20 gives 131.
    return ToByte(percent >= 0 ? value + (255.0 - value) * percent / 100.0 : value * (1.0 + percent / 100.0));
  };
  return {channel(color.red), channel(color.green), channel(color.blue)};
}

PaletteColor ApplySaturation(PaletteColor color, std::int32_t percent) {
  // Positive percentages raise saturation up to fivefold at 100; -100 takes it to 0, which is
  // grey.
  const double factor = percent <= 0 ? 1.0 + percent / 100.0 : 1.0 + 4.0 * percent / 100.0;
  HslColor hsl = RgbToHsl(color);
  hsl.saturation = std::clamp(hsl.saturation * factor, 0.0, 1.0);
  return HslToRgb(hsl);
}

HslColor RgbToHsl(PaletteColor color) {
  const double r = color.red / 255.0;
  const double g = color.green / 255.0;
  const double b = color.blue / 255.0;
  const double max = std::max({r, g, b});
  const double min = std::min({r, g, b});
  // A grey colour, where max equals min, keeps hue -1 and saturation 0.
  HslColor hsl{-1.0, 0.0, (max + min) / 2.0};
  if (max == min) return hsl;
  const double d = max - min;
  hsl.saturation = hsl.lightness <= 0.5 ? d / (max + min) : d / (2.0 - max - min);
  const double rc = (max - r) / d;
  const double gc = (max - g) / d;
  const double bc = (max - b) / d;
  double hue;
  if (r == max) {
    // Hue is counted in sixths of the circle and divided by 6 below. E.g. pure red (255,0,0) has r
    // as max and g as min, so bc is 1 and hue is 6/6 = 1; HslToRgb's default case then maps
    // sextant 6 back to red.
    hue = g == min ? 5.0 + bc : 1.0 - gc;
  } else if (g == max) {
    hue = b == min ? 1.0 + rc : 3.0 - bc;
  } else {
    hue = r == min ? 3.0 + gc : 5.0 - rc;
  }
  hsl.hue = hue / 6.0;
  return hsl;
}

PaletteColor HslToRgb(const HslColor& color) {
  const double l = color.lightness;
  const double s = color.saturation;
  const double v = l <= 0.5 ? l * (1.0 + s) : l + s - l * s;
  // Zero saturation or a missing hue gives a grey of the lightness, rounded to a byte.
  if (s == 0.0 || color.hue == -1.0) {
    const std::uint8_t grey = RoundedByte(l);
    return {grey, grey, grey};
  }
  const double m = 2.0 * l - v;
  const double h = 6.0 * color.hue;
  // The sextant decides which channel gets v (the maximum), which gets m (the minimum) and which
  // moves between them; sextants 0 and 6 both take the default case.
  const int sextant = static_cast<int>(h);
  const double f = h - sextant;
  const double mid1 = m + (v - m) * f;
  const double mid2 = v - (v - m) * f;
  double r, g, b;
  switch (sextant) {
    case 1: r = mid2, g = v, b = m; break;
    case 2: r = m, g = v, b = mid1; break;
    case 3: r = m, g = mid2, b = v; break;
    case 4: r = mid1, g = m, b = v; break;
    case 5: r = v, g = m, b = mid2; break;
    default: r = v, g = mid1, b = m; break;
  }
  return {RoundedByte(r), RoundedByte(g), RoundedByte(b)};
}

PaletteColor AdjustPreviewColor(const COLORADJUSTMENT& adjustment, PaletteColor color) {
  color = {ApplyChannelGamma(color.red, adjustment.caRedGamma), ApplyChannelGamma(color.green, adjustment.caGreenGamma),
           ApplyChannelGamma(color.blue, adjustment.caBlueGamma)};
  if (adjustment.caContrast != 0) color = ApplyContrast(color, adjustment.caContrast);
  if (adjustment.caColorfulness != 0) color = ApplySaturation(color, adjustment.caColorfulness);
  if (adjustment.caBrightness != 0) color = ApplyBrightness(color, adjustment.caBrightness);
  return color;
}
