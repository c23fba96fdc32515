/*
 * Converts between slider positions and COLORADJUSTMENT gammas, and turns scroll codes into
 * positions clamped to -50..50 and their percentage labels.
 */
#include "sheet/colour_sliders.h"

#include <algorithm>

#include "ui/winuser.h"

namespace {

constexpr int kLightStep = 150;
constexpr int kDarkStep = 450;
constexpr int kPageStep = 10;

}  // namespace

std::uint16_t SliderToGamma(int position) {
  // Example: position 10 gives 10000 - 1500 = 8500, and position -10 gives 10000 + 4500 = 14500.
  const int step = position >= 0 ? kLightStep : kDarkStep;
  return static_cast<std::uint16_t>(kNeutralGamma - step * position);
}

int GammaToSlider(std::uint16_t gamma) {
  const int offset = kNeutralGamma - static_cast<int>(gamma);
  // Example: 14500 lies above neutral, so -4500 / 450 = -10.
  return gamma > kNeutralGamma ? offset / kDarkStep : offset / kLightStep;
}

std::optional<int> ScrolledSliderPosition(UINT code, int last, int reported) {
  int position = last;
  switch (code) {
    case SB_LINEUP:
      if (last > kSliderMin) position = last - 1;
      break;
    case SB_LINEDOWN:
      if (last < kSliderMax) position = last + 1;
      break;
    case SB_PAGEUP:
      // Page steps may overshoot the range; the clamp below brings them back.
      position = last - kPageStep;
      break;
    case SB_PAGEDOWN:
      position = last + kPageStep;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      position = reported;
      break;
    case SB_TOP:
      position = kSliderMin;
      break;
    case SB_BOTTOM:
      position = kSliderMax;
      break;
    default:
      return std::nullopt;
  }
  return std::clamp(position, kSliderMin, kSliderMax);
}

CString SliderLabel(int position) {
  CString label;
  label.Format(u"%d%%", position);
  return label;
}
