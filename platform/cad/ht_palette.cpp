/*
 * Builds the kit's colour tables. HT_Color_Cube turns an entry index into one gamma-spaced level
 * per primary. HT_Palette keeps a fixed 256-slot array but reads and writes only its first size_
 * entries. install_color_cube checks the cube and the room it needs before copying any colour, so
 * a refused install leaves the palette untouched.
 */
#include "cad/ht_palette.h"

#include <algorithm>
#include <cmath>

HT_Color_Cube::HT_Color_Cube(int reds, int greens, int blues, double gamma)
    : reds_(reds), greens_(greens), blues_(blues), gamma_(gamma) {}

HT_Color_Cube::~HT_Color_Cube() = default;

void HT_Color_Cube::resize(int reds, int greens, int blues) {
  reds_ = reds;
  greens_ = greens;
  blues_ = blues;
}

bool HT_Color_Cube::validate() const {
  const bool levels = reds_ >= 2 && greens_ >= 2 && blues_ >= 2 && reds_ <= 256 && greens_ <= 256 && blues_ <= 256;
  return levels && size() <= HT_Palette::kMaxEntries && gamma_ > 0;
}

std::uint8_t HT_Color_Cube::level(int index, int levels) const {
  // Level i of n is 255 * (i / (n - 1))^(1/gamma), rounded half away from zero. With 3 levels and
  // gamma 1 that gives 0, 128 (from 127.5) and 255. It divides by n - 1, so it relies on
  // validate's two-level minimum.
  const double fraction = std::pow(static_cast<double>(index) / (levels - 1), 1.0 / gamma_);
  return static_cast<std::uint8_t>(std::lround(255.0 * fraction));
}

HT_RGBA HT_Color_Cube::color(int entry) const {
  // Entry 5 of a 2x2x2 cube gives blue 5 % 2 = 1, green 5 / 2 % 2 = 0 and red 5 / 4 % 2 = 1.
  const int blue = entry % blues_;
  const int green = entry / blues_ % greens_;
  const int red = entry / (blues_ * greens_) % reds_;
  return HT_RGBA{level(red, reds_), level(green, greens_), level(blue, blues_), 255};
}

HT_Palette::HT_Palette(int entries) : size_(std::clamp(entries, 0, kMaxEntries)) {}

HT_Palette::~HT_Palette() = default;

bool HT_Palette::set_entry(int index, HT_RGBA color) {
  if (index < 0 || index >= size_) return false;
  entries_[static_cast<std::size_t>(index)] = color;
  return true;
}

HT_RGBA HT_Palette::entry(int index) const {
  // Out-of-range reads answer a default HT_RGBA, which is opaque black.
  return index >= 0 && index < size_ ? entries_[static_cast<std::size_t>(index)] : HT_RGBA{};
}

bool HT_Palette::install_color_cube(const HT_Color_Cube& cube, int first) {
  if (!cube.validate() || first < 0 || first + cube.size() > size_) return false;
  for (int entry = 0; entry < cube.size(); ++entry)
    entries_[static_cast<std::size_t>(first + entry)] = cube.color(entry);
  return true;
}
