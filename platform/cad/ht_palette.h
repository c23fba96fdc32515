#pragma once
// The kit's colour tables: HT_Palette, up to 256 entries of red, green, blue and opacity, into which a
// colour cube can be installed; HT_Color_Cube, a regular grid of levels per primary with a gamma, whose
// entries run with blue fastest, then green, then red (entry = (r * greens + g) * blues + b).

#include <array>
#include <cstdint>

#include "cad/ht_object.h"

struct HT_RGBA {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 255;  // 255 opaque, 0 transparent
  friend bool operator==(const HT_RGBA&, const HT_RGBA&) = default;
};

class WINPLAT_VISIBLE HT_Color_Cube : public HT_Counted_Object {
 public:
  // Levels per primary (each at least 2 to be valid) and the gamma that spaces them (1.0: evenly).
  HT_Color_Cube(int reds, int greens, int blues, double gamma);
  ~HT_Color_Cube() override;

  void resize(int reds, int greens, int blues);
  // Whether the cube can be used: at least 2 levels of each primary, at most 256 entries, a positive gamma.
  bool validate() const;
  int reds() const { return reds_; }
  int greens() const { return greens_; }
  int blues() const { return blues_; }
  int size() const { return reds_ * greens_ * blues_; }
  // Opaque colour of an entry of a valid cube.
  HT_RGBA color(int entry) const;

 private:
  std::uint8_t level(int index, int levels) const;

  int reds_;
  int greens_;
  int blues_;
  double gamma_;
};

class WINPLAT_VISIBLE HT_Palette : public HT_Counted_Object {
 public:
  static constexpr int kMaxEntries = 256;

  // `entries` black opaque entries (cut to 0 .. kMaxEntries).
  explicit HT_Palette(int entries = kMaxEntries);
  ~HT_Palette() override;

  int size() const { return size_; }
  // False for an index outside the palette.
  bool set_entry(int index, HT_RGBA color);
  HT_RGBA entry(int index) const;
  // Writes the cube's colours from `first` on; false, writing nothing, when the cube is invalid or does not fit.
  bool install_color_cube(const HT_Color_Cube& cube, int first);

 private:
  int size_;
  std::array<HT_RGBA, kMaxEntries> entries_{};
};
