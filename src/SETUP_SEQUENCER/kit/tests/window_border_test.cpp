/*
 * Checks that DrawWindowBorder paints strips of the given thickness in CWindowBorder's colour
 * along all four edges of a 12 by 10 surface and leaves the inside alone.
 */
#include "kit/window_border.h"

#include <gtest/gtest.h>

#include "kit/tests/kit_test_support.h"
#include "testing/machine_root_fixture.h"

namespace {

class WindowBorderTest : public winplat::testing::MachineRootTest {};

TEST_F(WindowBorderTest, StripsOfTheThicknessLineTheClientArea) {
  constexpr COLORREF kBack = RGB(255, 255, 255);
  constexpr COLORREF kBorder = RGB(0, 43, 95);
  kit_test::MemorySurface surface(12, 10, kBack);
  CWindowBorder border;
  EXPECT_EQ(border.GetBorderColour(), kBorder);
  DrawWindowBorder(border, surface.dc(), RECT{0, 0, 12, 10}, 12, 10, 3);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 12; ++x) {
      // With thickness 3, columns 0 to 2 and 9 to 11 and rows 0 to 2 and 7 to 9 are border,
      // leaving a 6 by 4 inside.
      const bool edge = x < 3 || x >= 9 || y < 3 || y >= 7;
      EXPECT_EQ(surface.At(x, y), edge ? kBorder : kBack) << x << "," << y;
    }
  }
}

}  // namespace
