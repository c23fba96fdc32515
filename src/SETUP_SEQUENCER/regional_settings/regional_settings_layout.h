#pragma once
// Where the regional settings dialog puts its controls, bands and lines once it knows what it shows: the
// sections follow each other from the units down, each 12 pixels below the one before, and the window ends
// 11 pixels below its buttons.

#include <array>

#include "base/wintypes.h"
#include "regional_settings/regional_settings_api.h"

// The sizes the template gives the controls (only the heights of most of them count).
struct RegionalControlSizes {
  SIZE unitsLabel{};
  SIZE radio{};
  SIZE languageLabel{};
  SIZE list{};
  SIZE pageSizeLabel{};
  SIZE familyBox{};
  SIZE link{};
  SIZE ok{};
  SIZE cancel{};
};

// What the dialog shows.
struct RegionalShown {
  std::array<bool, kFamilyCount> families{};  // the page-size label shows with any of them
  bool link = false;
};

// Client coordinates; the rectangles of controls that are not shown keep their slot.
struct RegionalLayout {
  RECT unitsLabel{};
  RECT millimetres{};
  RECT inches{};
  RECT languageLabel{};
  RECT list{};
  RECT pageSizeLabel{};
  std::array<RECT, kFamilyCount> families{};
  RECT link{};
  RECT ok{};
  RECT cancel{};
  int linkBandLine = -1;  // the line above the link's band; -1 without the link
  int bottomBandLine = 0;  // the line above the buttons' band
  int clientHeight = 0;
};

// The heights of the painted pieces and their places above the controls.
inline constexpr int kRegionalTitleBandTop = 3;
inline constexpr int kRegionalTitleBandHeight = 25;
inline constexpr int kRegionalWhiteBandTop = 29;
inline constexpr int kRegionalWhiteBandHeight = 44;
inline constexpr int kRegionalGreyBandHeight = 28;
inline constexpr int kRegionalRegionBandTop = 74;
inline constexpr int kRegionalButtonBandHeight = 50;
inline constexpr int kRegionalBorder = 3;

RegionalLayout LayoutRegionalSettings(int clientWidth, const RegionalControlSizes& sizes, const RegionalShown& shown);
