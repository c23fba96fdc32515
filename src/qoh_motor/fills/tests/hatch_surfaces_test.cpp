// The hatch bitmaps the driver gives the engine: six patterns at 300 and 600 dpi, none otherwise.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fill_device.h"
#include "fills/fills.h"

namespace {

using namespace fills_testing;

class HatchSurfacesTest : public FillDeviceTest {
 protected:
  void StartWithHatchFlag(std::uint32_t resolution, bool flag) {
    StartDevice(resolution, true);
    if (flag) {
      pdev()->DefinitionBlock.MFlags |= kModelHatchSurfaces;
    } else {
      pdev()->DefinitionBlock.MFlags &= ~kModelHatchSurfaces;
    }
  }
};

struct Expected {
  LONG width, height;
  std::function<bool(int x, int y)> line;
};

bool Within(int v, int first, int last) { return v >= first && v <= last; }
bool OnDiagonal(int column, int start, int thickness, int side) {
  for (int k = 0; k < thickness; ++k) {
    if (column == (start + k) % side) return true;
  }
  return false;
}

Expected Hatch300(int index) {
  switch (index) {
    case 0: return {8, 16, [](int, int y) { return Within(y, 8, 10); }};
    case 1: return {16, 8, [](int x, int) { return Within(x, 8, 10); }};
    case 2: return {16, 16, [](int x, int y) { return OnDiagonal(x, y, 3, 16); }};
    case 3: return {16, 16, [](int x, int y) { return OnDiagonal(x, 15 - y, 3, 16); }};
    case 4: return {16, 16, [](int x, int y) { return Within(y, 8, 10) || Within(x, 8, 10); }};
    default:
      return {16, 16, [](int x, int y) { return OnDiagonal(x, y, 3, 16) || OnDiagonal(x, 15 - y, 3, 16); }};
  }
}

Expected Hatch600(int index) {
  switch (index) {
    case 0: return {8, 32, [](int, int y) { return Within(y, 16, 20); }};
    case 1: return {32, 8, [](int x, int) { return Within(x, 17, 21); }};
    case 2: return {32, 32, [](int x, int y) { return OnDiagonal(x, y, 5, 32); }};
    case 3: return {32, 32, [](int x, int y) { return OnDiagonal(x, 31 - y, 5, 32); }};
    case 4: return {32, 32, [](int x, int y) { return Within(y, 16, 20) || Within(x, 17, 21); }};
    default:
      return {32, 32, [](int x, int y) { return OnDiagonal(x, y, 5, 32) || OnDiagonal(x, 31 - y, 5, 32); }};
  }
}

bool PixelSet(const SURFOBJ& so, int x, int y) {
  const auto* row = static_cast<const std::uint8_t*>(so.pvScan0) + y * so.lDelta;
  return (row[x / 8] >> (7 - x % 8)) & 1;
}

TEST_F(HatchSurfacesTest, SixOneBitPatternsAtThreeHundredAndSixHundredDpi) {
  for (std::uint32_t resolution : {300u, 600u}) {
    StartWithHatchFlag(resolution, true);
    HSURF handles[6] = {};
    ASSERT_TRUE(CreateHatchSurfaces(pdev(), 6, handles));
    for (int index = 0; index < 6; ++index) {
      SCOPED_TRACE(std::to_string(resolution) + " dpi, hatch " + std::to_string(index));
      ASSERT_NE(handles[index], nullptr);
      EXPECT_EQ(pdev()->HatchSurfaces[index], handles[index]);
      SURFOBJ* so = EngLockSurface(handles[index]);
      ASSERT_NE(so, nullptr);
      const Expected expected = resolution == 300 ? Hatch300(index) : Hatch600(index);
      EXPECT_EQ(so->iBitmapFormat, BMF_1BPP);
      EXPECT_EQ(so->sizlBitmap.cx, expected.width);
      EXPECT_EQ(so->sizlBitmap.cy, expected.height);
      EXPECT_EQ(so->lDelta, 4);
      for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
          EXPECT_EQ(PixelSet(*so, x, y), expected.line(x, y)) << "pixel " << x << "," << y;
        }
      }
      EngUnlockSurface(so);
    }
  }
}

TEST_F(HatchSurfacesTest, OnlyModelsWithDriverHatchesAtThreeHundredOrSixHundredDpiGetThem) {
  struct Case {
    std::uint32_t resolution;
    bool flag;
    ULONG count;
    int made;
  };
  const Case cases[] = {
      {600, true, 6, 6}, {300, true, 8, 6}, {600, true, 3, 3},
      {150, true, 6, 0}, {600, false, 6, 0}, {300, false, 6, 0},
  };
  for (const Case& c : cases) {
    StartWithHatchFlag(c.resolution, c.flag);
    HSURF handles[8];
    for (HSURF& handle : handles) handle = reinterpret_cast<HSURF>(0x1234);
    CreateHatchSurfaces(pdev(), c.count, handles);
    for (ULONG i = 0; i < 8; ++i) {
      const bool made = static_cast<int>(i) < c.made;
      const bool cleared = i < c.count && !made;
      const HSURF expected_untouched = reinterpret_cast<HSURF>(0x1234);
      if (made) {
        EXPECT_NE(handles[i], nullptr) << c.resolution << " entry " << i;
      } else if (cleared) {
        EXPECT_EQ(handles[i], nullptr) << c.resolution << " entry " << i;
      } else {
        EXPECT_EQ(handles[i], expected_untouched) << "beyond the count " << i;
      }
      if (i < 6) {
        EXPECT_EQ(pdev()->HatchSurfaces[i] != nullptr, made) << c.resolution << " entry " << i;
      }
    }
    DeleteHatchSurfaces(pdev());
  }
}

TEST_F(HatchSurfacesTest, DeletingReleasesEverySurfaceAndForgetsItsHandle) {
  StartWithHatchFlag(600, true);
  HSURF handles[6] = {};
  ASSERT_TRUE(CreateHatchSurfaces(pdev(), 6, handles));
  DeleteHatchSurfaces(pdev());
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(pdev()->HatchSurfaces[i], nullptr);
    EXPECT_EQ(EngLockSurface(handles[i]), nullptr) << "surface " << i << " still exists";
  }
  DeleteHatchSurfaces(pdev());  // nothing left to delete
}

TEST_F(HatchSurfacesTest, NoArrayMeansNoSurfacesAndForgetsEarlierHandles) {
  StartWithHatchFlag(600, true);
  const HSURF stale = reinterpret_cast<HSURF>(0x4321);
  pdev()->HatchSurfaces[2] = stale;
  EXPECT_TRUE(CreateHatchSurfaces(pdev(), 6, nullptr));
  for (HSURF surface : pdev()->HatchSurfaces) EXPECT_EQ(surface, nullptr);
  pdev()->HatchSurfaces[5] = stale;
  HSURF handle = stale;
  EXPECT_TRUE(CreateHatchSurfaces(pdev(), 0, &handle));
  EXPECT_EQ(handle, stale) << "no entry of an empty array is touched";
  for (HSURF surface : pdev()->HatchSurfaces) EXPECT_EQ(surface, nullptr);
}

}  // namespace
