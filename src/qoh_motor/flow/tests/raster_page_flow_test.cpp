// Raster pages through the page and band entries: the engine bitmap's bands become PCL raster inside the
// HP-GL/2 page, banded or as one whole-page band.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "flow/document_flow.h"
#include "flow/tests/flow_device.h"
#include "output/output_stream.h"
#include "raster/raster_output.h"
#include "testing/device_fixture.h"
#include "testing/machine_root_fixture.h"

namespace {

using flow_testing::Count;
using motor_testing::DeviceOnJob;
using motor_testing::DeviceOptions;

class RasterPageFlowTest : public winplat::testing::MachineRootTest {
 protected:
  // A4 with 5 mm margins at 150 dpi: 1181 x 1695 pixels.
  void SetUpDevice(std::uint32_t band_megabytes) {
    DeviceOptions options;
    options.raster = true;
    options.resolution = 150;
    options.paper_width = 2100;
    options.paper_length = 2970;
    device_ = std::make_unique<DeviceOnJob>(options);
    pdev_ = device_->pdev();
    pdev_->DevMode.TicketAv = pdev_->DevMode.AccountingChoice = 0;
    pdev_->DevMode.NumJobs = 0;
    pdev_->DefinitionBlock.BandMemoryMegabytes = band_megabytes;
    ASSERT_TRUE(AllocateBandBuffer(pdev_));
    SIZEL size{pdev_->PageWidthPixels, pdev_->PageHeightPixels};
    if (pdev_->BandingOn) size.cy = pdev_->BandHeight;
    bitmap_ = reinterpret_cast<HSURF>(EngCreateBitmap(size, 0, BMF_24BPP, BMF_TOPDOWN, nullptr));
    ASSERT_NE(bitmap_, nullptr);
    surface_ = EngLockSurface(bitmap_);
    ASSERT_NE(surface_, nullptr);
    surface_->dhpdev = reinterpret_cast<DHPDEV>(pdev_);
  }
  void TearDown() override {
    if (surface_) EngUnlockSurface(surface_);
    if (bitmap_) EngDeleteSurface(bitmap_);
  }
  // A black line across the first row of the surface, as the engine would draw it.
  void DrawIntoSurface() {
    std::memset(surface_->pvScan0, 0, static_cast<std::size_t>(surface_->sizlBitmap.cx) * 3);
    ++surface_->iUniq;
  }
  std::unique_ptr<DeviceOnJob> device_;
  PDEV* pdev_ = nullptr;
  HSURF bitmap_ = nullptr;
  SURFOBJ* surface_ = nullptr;
};

TEST_F(RasterPageFlowTest, WholePageIsSentAtSendPage) {
  SetUpDevice(64);
  ASSERT_EQ(pdev_->BandingOn, 0) << "the page fits the budget";
  ASSERT_TRUE(DrvStartPage(surface_));
  DrawIntoSurface();
  ASSERT_TRUE(DrvSendPage(surface_));
  const std::string out = device_->output();
  const std::size_t setup = out.find("\033%0BINBP5,1");
  const std::size_t block = out.find("\033*r1A");
  const std::size_t closed = out.find("\033*rC");
  const std::size_t end = out.find("PUPG;\n");
  ASSERT_NE(setup, std::string::npos);
  ASSERT_NE(block, std::string::npos);
  ASSERT_NE(closed, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  EXPECT_LT(setup, block);
  EXPECT_LT(block, closed);
  EXPECT_LT(closed, end);
  EXPECT_NE(out.find("\033*r1181S"), std::string::npos) << "the raster width";
  EXPECT_EQ(Count(out, "\033*r1A"), 1);
}

TEST_F(RasterPageFlowTest, BandsRunDownThePageAndTheLastEndsTheRaster) {
  SetUpDevice(1);
  ASSERT_EQ(pdev_->BandingOn, 1);
  ASSERT_EQ(pdev_->BandsDown, 1);
  const std::int32_t band = pdev_->BandHeight;
  ASSERT_GT(band, 0);
  ASSERT_TRUE(DrvStartPage(surface_));
  POINTL origin{};
  ASSERT_TRUE(DrvStartBanding(surface_, &origin));
  std::vector<LONG> tops;
  for (int guard = 0; guard < 50 && origin.y != -1; ++guard) {
    tops.push_back(origin.y);
    if (tops.size() == 2) DrawIntoSurface();
    ASSERT_TRUE(DrvNextBand(surface_, &origin));
  }
  const std::size_t bands = static_cast<std::size_t>((pdev_->PageHeightPixels + band - 1) / band);
  ASSERT_EQ(tops.size(), bands);
  for (std::size_t i = 0; i < tops.size(); ++i) EXPECT_EQ(tops[i], static_cast<LONG>(i) * band) << i;
  const std::string before_end = device_->output();
  EXPECT_EQ(Count(before_end, "\033*r1A"), 1) << "only the drawn band is sent";
  const std::size_t closed = before_end.find("\033*rC");
  ASSERT_NE(closed, std::string::npos) << "the last band ends the raster";
  EXPECT_NE(before_end.find("\033%0B", closed), std::string::npos) << "back to HP-GL/2 after the bands";
  ASSERT_TRUE(DrvSendPage(surface_));
  const std::string out = device_->output();
  EXPECT_EQ(out.substr(out.size() - 6), "PUPG;\n");
  EXPECT_EQ(Count(out, "\033*r1A"), 1) << "a banded page is not sent again at its end";
}

}  // namespace
