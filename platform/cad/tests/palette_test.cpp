// The kit's palettes and colour cubes.

#include <gtest/gtest.h>

#include "cad/ht_palette.h"

namespace {

// Six levels a channel step by 255 / 5 = 51, and entries run blue fastest, then green, then red.
// Entry 123 = 3*36 + 2*6 + 3 gives red 153, green 102 and blue 153.
TEST(KitPalette, ACubeResizedToSixLevelsRunsBlueFastestInEvenSteps) {
  HT_Color_Cube cube(2, 2, 2, 1.0);
  EXPECT_EQ(cube.size(), 8);
  cube.resize(6, 6, 6);
  ASSERT_TRUE(cube.validate());
  struct Case {
    int entry;
    HT_RGBA color;
  } cases[] = {
      {0, {0, 0, 0, 255}},       {1, {0, 0, 51, 255}},       {5, {0, 0, 255, 255}},  {6, {0, 51, 0, 255}},
      {36, {51, 0, 0, 255}},     {43, {51, 51, 51, 255}},    {123, {153, 102, 153, 255}},
      {215, {255, 255, 255, 255}},
  };
  for (const Case& c : cases) EXPECT_EQ(cube.color(c.entry), c.color) << c.entry;
}

TEST(KitPalette, AGammaSpacesTheLevels) {
  // In a 3 by 2 by 2 cube each red level spans 2 * 2 = 4 entries, so entry 4 has the middle red
  // level.
  const HT_Color_Cube cube(3, 2, 2, 2.0);
  EXPECT_EQ(cube.color(4).red, 180);  // the middle of three levels: 255 * sqrt(0.5)
}

TEST(KitPalette, InvalidCubesAreRefused) {
  // The cases are one red level, 7 * 7 * 7 = 343 entries, a gamma of zero and a negative blue
  // count, and each is expected to fail validation.
  const HT_Color_Cube cases[] = {{1, 6, 6, 1.0}, {7, 7, 7, 1.0}, {6, 6, 6, 0.0}, {2, 2, -2, 1.0}};
  for (const HT_Color_Cube& cube : cases) EXPECT_FALSE(cube.validate()) << cube.reds() << cube.blues();
}

TEST(KitPalette, ACubeIsInstalledOnlyWhereItFits) {
  HT_Palette palette;
  ASSERT_EQ(palette.size(), 256);
  ASSERT_TRUE(palette.set_entry(0, {255, 255, 255, 255}));
  ASSERT_TRUE(palette.set_entry(224, {0, 0, 0, 255}));
  HT_Color_Cube cube(2, 2, 2, 1.0);
  cube.resize(6, 6, 6);
  // The 216 entries fill 8 through 223, leaving entries 0 and 224 as they were set; palette entry
  // 9 is cube entry 1.
  EXPECT_TRUE(palette.install_color_cube(cube, 8));
  EXPECT_EQ(palette.entry(0), (HT_RGBA{255, 255, 255, 255}));
  EXPECT_EQ(palette.entry(8), (HT_RGBA{0, 0, 0, 255}));
  EXPECT_EQ(palette.entry(9), (HT_RGBA{0, 0, 51, 255}));
  EXPECT_EQ(palette.entry(223), (HT_RGBA{255, 255, 255, 255}));
  EXPECT_EQ(palette.entry(224), (HT_RGBA{0, 0, 0, 255}));
  EXPECT_FALSE(palette.install_color_cube(cube, 41));  // would end at entry 256
  EXPECT_EQ(palette.entry(41), cube.color(33));         // untouched by the refused install
  EXPECT_FALSE(palette.set_entry(256, {}));
  EXPECT_FALSE(palette.set_entry(-1, {}));
  // A palette asked for 300 entries is expected to hold 256.
  EXPECT_EQ(HT_Palette(300).size(), 256);
}

}  // namespace
