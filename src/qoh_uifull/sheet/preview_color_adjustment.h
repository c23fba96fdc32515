#pragma once
// The colour adjustment of the colour dialogs' preview: the picture's palette entries pass through the
// channel gammas, contrast, saturation and brightness of a COLORADJUSTMENT, so that the preview follows
// the sliders without touching the pixels.

#include <cstdint>

#include "base/coloradjustment.h"

struct PaletteColor {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
};

// Hue 0 up to 1 (-1: no hue), saturation and lightness 0 to 1.
struct HslColor {
  double hue;
  double saturation;
  double lightness;
};

// One palette entry through the whole adjustment, in its order; zero percentages are skipped.
PaletteColor AdjustPreviewColor(const COLORADJUSTMENT& adjustment, PaletteColor color);

// The single steps, each on one entry or channel. Every result lies in 0..255, whatever the inputs.
std::uint8_t ApplyChannelGamma(std::uint8_t value, std::uint16_t gamma);
PaletteColor ApplyContrast(PaletteColor color, std::int32_t percent);
PaletteColor ApplyBrightness(PaletteColor color, std::int32_t percent);
PaletteColor ApplySaturation(PaletteColor color, std::int32_t percent);

HslColor RgbToHsl(PaletteColor color);
PaletteColor HslToRgb(const HslColor& color);
