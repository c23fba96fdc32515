// Where the engine's bands lie: down the page, across it, and backwards across a page turned with mode 2.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/winerror.h"
#include "flow/document_flow.h"
#include "flow/tests/flow_device.h"

namespace {

using flow_testing::SurfaceOf;

struct Case {
  const char* name;
  std::int32_t bands_down;
  std::uint8_t turn_mode;
  std::int32_t width, height, band;
  std::vector<POINTL> origins;  // every band, then (-1, -1)
};

TEST(BandEntriesTest, OriginsRunAcrossOrDownThePage) {
  const Case cases[] = {
      {"turned backwards", 0, 2, 1000, 500, 300, {{700, 0}, {400, 0}, {100, 0}, {-200, 0}}},
      {"turned backwards, exact", 0, 2, 900, 500, 300, {{600, 0}, {300, 0}, {0, 0}}},
      {"down the page", 1, 0, 500, 1000, 300, {{0, 0}, {0, 300}, {0, 600}, {0, 900}}},
      {"down a turned page", 1, 2, 500, 600, 300, {{0, 0}, {0, 300}}},
      {"across", 0, 1, 1000, 500, 400, {{0, 0}, {400, 0}, {800, 0}}},
      {"one band", 1, 0, 500, 200, 300, {{0, 0}}},
  };
  for (const Case& c : cases) {
    auto pdev = std::make_unique<PDEV>();
    pdev->Tag = kPdevTag;
    pdev->TagSize = kPdevTagSize;
    pdev->EndTag = kPdevEndTag;
    pdev->Layout.TurnMode = c.turn_mode;
    pdev->PageWidthPixels = c.width;
    pdev->PageHeightPixels = c.height;
    SetBanding(pdev.get(), c.band, c.bands_down);
    SURFOBJ surface = SurfaceOf(pdev.get(), STYPE_BITMAP);
    std::vector<POINTL> seen;
    POINTL origin{};
    ASSERT_TRUE(DrvStartBanding(&surface, &origin)) << c.name;
    for (int guard = 0; guard < 10 && origin.x != -1; ++guard) {
      seen.push_back(origin);
      ASSERT_TRUE(DrvNextBand(&surface, &origin)) << c.name;
    }
    EXPECT_EQ(origin.x, -1) << c.name;
    EXPECT_EQ(origin.y, -1) << c.name;
    ASSERT_EQ(seen.size(), c.origins.size()) << c.name;
    for (std::size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].x, c.origins[i].x) << c.name << " band " << i;
      EXPECT_EQ(seen[i].y, c.origins[i].y) << c.name << " band " << i;
    }
  }
}

TEST(BandEntriesTest, ForeignSurfaceFailsWithInvalidData) {
  SURFOBJ foreign{};
  POINTL origin{5, 5};
  SetLastError(0);
  EXPECT_FALSE(DrvStartBanding(&foreign, &origin));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  SetLastError(0);
  EXPECT_FALSE(DrvNextBand(&foreign, &origin));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_EQ(origin.x, 5);
}

}  // namespace
