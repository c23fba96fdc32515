// Which drawing calls a surface asks for, by output mode, banding and colour.

#include <gtest/gtest.h>

#include <memory>

#include "device/device_entry.h"

namespace {

TEST(SurfaceHooksTest, HooksFollowModeBandingAndColour) {
  struct Case {
    const char* name;
    std::int32_t output_mode, banding;
    short dm_color;
    std::int32_t color;
    FLONG hooks;
  };
  const Case cases[] = {
      {"vector", 0, 0, DMCOLOR_COLOR, 0, 0x84FB},
      {"vector monochrome", 2, 1, DMCOLOR_MONOCHROME, 2, 0x84FB},
      {"raster", 1, 0, DMCOLOR_COLOR, 0, HOOK_STRETCHBLT},
      {"raster banded", 1, 1, DMCOLOR_COLOR, 0, 0xD3},
      {"raster grey", 1, 0, DMCOLOR_MONOCHROME, 1, HOOK_STRETCHBLT},
      {"raster black and white", 1, 0, DMCOLOR_MONOCHROME, 2, 0xFB},
      {"raster colour setting wins", 1, 0, DMCOLOR_COLOR, 2, HOOK_STRETCHBLT},
      {"raster banded black and white", 1, 1, DMCOLOR_MONOCHROME, 3, 0xFB},
  };
  for (const Case& c : cases) {
    auto pdev = std::make_unique<PDEV>();
    pdev->DevMode.OutputMode = c.output_mode;
    pdev->BandingOn = c.banding;
    pdev->DevMode.dmPublic.dmColor = c.dm_color;
    pdev->DevMode.Color = c.color;
    EXPECT_EQ(WantedSurfaceHooks(*pdev), c.hooks) << c.name;
  }
}

}  // namespace
