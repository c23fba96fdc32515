// Band sizing by the definition's memory budget, for plain and turned pages.

#include <gtest/gtest.h>

#include <cstdint>

#include "raster/raster_output.h"
#include "raster_device.h"

namespace {

class BandSizing : public raster_testing::RasterDeviceTest {
 protected:
  void SetUp() override {
    motor_testing::DeviceOptions options;
    options.raster = true;
    StartDevice(options);
  }
  void Page(std::int32_t width, std::int32_t height, bool turned, std::uint32_t budget) {
    FreeBandBuffer(pdev());
    pdev()->PageWidthPixels = width;
    pdev()->PageHeightPixels = height;
    pdev()->Layout.Turned = turned ? 1 : 0;
    pdev()->Layout.TurnMode = turned ? 2 : 0;
    pdev()->Definition->BandMemoryMegabytes = budget;
  }
};

TEST_F(BandSizing, RowsFollowTheBudget) {
  struct Case {
    const char* what;
    std::int32_t width, height;
    bool turned;
    std::uint32_t budget;
    std::int32_t rows, stride, band_bytes, turn_size, band_height, bands_down;
  };
  const Case cases[] = {
      {"plain page in bands", 1000, 5000, false, 1, 349, 3000, 349 * 3000, 0, 349, 1},
      {"plain page, odd row length", 1001, 5000, false, 1, 349, 3004, 349 * 3004, 0, 349, 1},
      {"plain page that fits whole", 1000, 5000, false, 100, 5000, 3000, 5000 * 3000, 0, 0, 1},
      {"turned page: a multiple of three", 5000, 1000, true, 1, 351, 1056, 1056 * 1000, 3000, 351, 0},
      {"turned page: 4 columns become 6", 100, 87381, true, 1, 6, 20, 20 * 87381, 262144, 6, 0},
      {"turned page: one column stays one", 100, 200000, true, 1, 1, 4, 4 * 200000, 600000, 1, 0},
      {"turned page that fits whole", 100, 1000, true, 64, 102, 308, 308 * 1000, 3000, 0, 0},
      {"a budget beyond 4 GiB does not wrap", 1000, 5000, false, 4096, 5000, 3000, 5000 * 3000, 0, 0, 1},
  };
  for (const Case& c : cases) {
    Page(c.width, c.height, c.turned, c.budget);
    ASSERT_TRUE(AllocateBandBuffer(pdev())) << c.what;
    const BandState& band = pdev()->Band;
    EXPECT_EQ(band.BandFormat, static_cast<std::uint32_t>(BMF_24BPP)) << c.what;
    EXPECT_EQ(band.BandRows, c.rows) << c.what;
    EXPECT_EQ(band.BandStride, c.stride) << c.what;
    EXPECT_EQ(band.BandBytes, c.band_bytes) << c.what;
    EXPECT_EQ(band.TurnBufferSize, c.turn_size) << c.what;
    EXPECT_EQ(band.TurnBuffer != nullptr, c.turned) << c.what;
    EXPECT_EQ(band.TurnRow, band.TurnBuffer) << c.what;
    EXPECT_EQ(pdev()->BandHeight, c.band_height) << c.what;
    EXPECT_EQ(pdev()->BandingOn, c.band_height > 0 ? 1 : 0) << c.what;
    EXPECT_EQ(pdev()->BandsDown, c.bands_down) << c.what;
  }
}

TEST_F(BandSizing, NoBandMeansBandingOff) {
  Page(1000, 5000, false, 0);
  pdev()->BandingOn = 1;
  EXPECT_FALSE(AllocateBandBuffer(pdev()));
  EXPECT_EQ(pdev()->BandingOn, 0);
  EXPECT_EQ(pdev()->BandHeight, 0);
  EXPECT_EQ(pdev()->BandsDown, 1);
  EXPECT_EQ(pdev()->Band.BandRows, 0);
  // A row longer than the whole budget.
  Page(10, 400000, true, 1);
  EXPECT_FALSE(AllocateBandBuffer(pdev()));
  EXPECT_EQ(pdev()->BandsDown, 0);
  EXPECT_EQ(pdev()->Band.TurnBuffer, nullptr);
}

TEST_F(BandSizing, VectorJobsHaveNoBandsAndATurnBufferIsKept) {
  Page(1000, 5000, true, 1);
  pdev()->DevMode.OutputMode = 0;
  EXPECT_FALSE(AllocateBandBuffer(pdev()));
  pdev()->DevMode.OutputMode = 1;
  ASSERT_TRUE(AllocateBandBuffer(pdev()));
  std::uint8_t* turn_buffer = pdev()->Band.TurnBuffer;
  pdev()->Definition->BandMemoryMegabytes = 50;
  EXPECT_TRUE(AllocateBandBuffer(pdev()));
  EXPECT_EQ(pdev()->Band.TurnBuffer, turn_buffer);
  EXPECT_EQ(pdev()->Band.BandRows, 69);  // 1048576 / 15000, not resized by the new budget
}

TEST_F(BandSizing, FreeingResetsTheState) {
  Page(1000, 5000, true, 1);
  ASSERT_TRUE(AllocateBandBuffer(pdev()));
  pdev()->PendingWhiteRows = 7;
  pdev()->LastBandUniq = 9;
  FreeBandBuffer(pdev());
  const BandState& band = pdev()->Band;
  EXPECT_EQ(band.BandFormat, static_cast<std::uint32_t>(BMF_24BPP));
  EXPECT_EQ(band.TurnBuffer, nullptr);
  EXPECT_EQ(band.TurnRow, nullptr);
  EXPECT_EQ(band.BandRows, 0);
  EXPECT_EQ(band.BandStride, 0);
  EXPECT_EQ(band.BandBytes, 0);
  EXPECT_EQ(band.TurnBufferSize, 0);
  EXPECT_EQ(pdev()->PendingWhiteRows, 0);
  EXPECT_EQ(pdev()->LastBandUniq, 0u);
}

}  // namespace
