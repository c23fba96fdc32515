// The device on a real spooler job: the record as DrvEnablePDEV leaves it, and bytes that reach the job.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/winplat.h"
#include "output/output_stream.h"
#include "testing/device_fixture.h"
#include "testing/machine_root_fixture.h"

namespace motor_testing {
namespace {

using DeviceFixtureTest = winplat::testing::MachineRootTest;

TEST_F(DeviceFixtureTest, RecordIsSetUpAsAfterEnabling) {
  DeviceOptions options;
  options.resolution = 300;
  options.paper_width = 2100;
  options.paper_length = 2970;
  options.margin = 5000;
  DeviceOnJob device(options);
  const PDEV& pdev = *device.pdev();
  EXPECT_EQ(pdev.Tag, kPdevTag);
  EXPECT_EQ(pdev.TagSize, kPdevTagSize);
  EXPECT_EQ(pdev.EndTag, kPdevEndTag);
  EXPECT_EQ(pdev.RasterState, &pdev.RasterStateRecord);
  EXPECT_EQ(pdev.Definition, &pdev.DefinitionBlock);
  EXPECT_EQ(pdev.PrinterHandle, device.printer());
  EXPECT_NE(device.job_id(), 0u);
  EXPECT_EQ(pdev.JobId, device.job_id());
  EXPECT_EQ(pdev.DevMode.Signature, kDevModeSignature);  // the driver's own defaults
  EXPECT_EQ(pdev.DevMode.OutputMode, 0);
  EXPECT_EQ(pdev.DevMode.dmPublic.dmColor, DMCOLOR_COLOR);
  EXPECT_EQ(pdev.Resolution, 300u);
  const PageGeometry expected{210000, 297000, 5000, 5000, 205000, 292000};
  EXPECT_EQ(pdev.Geometry.PaperWidth, expected.PaperWidth);
  EXPECT_EQ(pdev.Geometry.PaperLength, expected.PaperLength);
  EXPECT_EQ(pdev.Geometry.PrintLeft, expected.PrintLeft);
  EXPECT_EQ(pdev.Geometry.PrintTop, expected.PrintTop);
  EXPECT_EQ(pdev.Geometry.PrintRight, expected.PrintRight);
  EXPECT_EQ(pdev.Geometry.PrintBottom, expected.PrintBottom);
  // 200 mm and 287 mm at 300 dpi.
  EXPECT_EQ(pdev.PageWidthPixels, 2362);
  EXPECT_EQ(pdev.PageHeightPixels, 3390);
  EXPECT_NE(pdev.SpoolBuffer, nullptr);
  EXPECT_EQ(pdev.SpoolCount, 0u);
}

TEST_F(DeviceFixtureTest, OptionsReachTheDevMode) {
  DeviceOptions options;
  options.raster = true;
  options.colour = false;
  options.resolution = 150;
  DeviceOnJob device(options);
  const PDEV& pdev = *device.pdev();
  EXPECT_EQ(pdev.DevMode.OutputMode, 1);
  EXPECT_EQ(pdev.DevMode.dmPublic.dmColor, DMCOLOR_MONOCHROME);
  EXPECT_EQ(pdev.DevMode.Resolution, 150);
  EXPECT_EQ(pdev.Resolution, 150u);
}

TEST_F(DeviceFixtureTest, BytesWrittenReachTheJob) {
  DeviceOnJob device;
  EXPECT_EQ(device.output(), "");
  const char first[] = "IN;";
  ASSERT_EQ(WriteSpoolBytes(device.pdev(), first, 3), 3);
  EXPECT_EQ(device.spooled(), "");  // still in the buffer
  EXPECT_EQ(device.output(), "IN;");
  ASSERT_EQ(WriteSpoolBytes(device.pdev(), "PU;", 3), 3);
  EXPECT_EQ(device.output(), "IN;PU;");
}

struct ModuleCase {
  UiModule ui;
  bool accounting;
  bool mui_present;
};

class FixtureDriverFolderTest : public winplat::testing::MachineRootTest, public ::testing::WithParamInterface<ModuleCase> {};

TEST_P(FixtureDriverFolderTest, HoldsTheModulesChosen) {
  DeviceOptions options;
  options.ui_module = GetParam().ui;
  options.accounting_module = GetParam().accounting;
  DeviceOnJob device(options);
  const auto folder = winplat::map_path(DriverFolder());
  ASSERT_TRUE(folder);
  EXPECT_TRUE(std::filesystem::exists(*folder / "jivfyk.dll"));
  EXPECT_EQ(std::filesystem::exists(*folder / "jivfykmui.dll"), GetParam().mui_present);
  EXPECT_EQ(std::filesystem::exists(*folder / "jivfykxml.dll"), GetParam().accounting);
  // Whichever module sits there, the defaults come from the built one.
  EXPECT_EQ(device.pdev()->DevMode.Signature, kDevModeSignature);
}

std::string ModuleCaseName(const ::testing::TestParamInfo<ModuleCase>& info) {
  switch (info.param.ui) {
    case UiModule::kNone:
      return "None";
    case UiModule::kReal:
      return "Real";
    case UiModule::kStandIn:
      return "StandIn";
  }
  return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Modules, FixtureDriverFolderTest,
                         ::testing::Values(ModuleCase{UiModule::kNone, false, false},
                                           ModuleCase{UiModule::kReal, false, true},
                                           ModuleCase{UiModule::kStandIn, true, true}),
                         ModuleCaseName);

}  // namespace
}  // namespace motor_testing
