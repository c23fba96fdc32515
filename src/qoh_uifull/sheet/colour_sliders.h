#pragma once
// The arithmetic of the colour dialogs' sliders: positions run from -50 to 50; brightness, contrast and
// saturation take the position as their percentage, a channel gamma (1/10000 units, 10000 neutral) maps
// onto it with a steeper side for darkening.

#include <cstdint>
#include <optional>

#include "base/wintypes.h"
#include "ui/afxstr.h"

inline constexpr int kSliderMin = -50;
inline constexpr int kSliderMax = 50;
inline constexpr int kSliderTickStep = 5;
inline constexpr std::uint16_t kNeutralGamma = 10000;

// 10000 - 150 x position from 0 up, 10000 - 450 x position below 0 (50 gives 2500, -50 gives 32500).
std::uint16_t SliderToGamma(int position);
// The inverse, truncated toward zero (12250 gives -5).
int GammaToSlider(std::uint16_t gamma);

// The position a scroll code moves a slider to from its last value `last` (`reported` is the position the
// thumb codes report), limited to -50..50; nothing for SB_ENDSCROLL and codes no slider sends.
std::optional<int> ScrolledSliderPosition(UINT code, int last, int reported);

// The value label of a position, such as "-20%".
CString SliderLabel(int position);
