// What the engine learns of a device: resolution, GDIINFO and DEVINFO.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/environment.h"
#include "device/device_entry.h"
#include "testing/device_fixture.h"
#include "testing/machine_root_fixture.h"

namespace {

using motor_testing::DeviceOnJob;
using DeviceCapsTest = winplat::testing::MachineRootTest;

TEST(DeviceCapsPureTest, DiagonalLengthRoundsUp) {
  struct Case {
    ULONG a, b, length;
  };
  for (const Case& c : {Case{100, 100, 142}, Case{3, 4, 5}, Case{4, 3, 5}, Case{0, 0, 0}, Case{7, 0, 7},
                        Case{1, 1, 2}, Case{5, 12, 13}, Case{5, 13, 14}}) {
    EXPECT_EQ(DiagonalLength(c.a, c.b), c.length) << c.a << "," << c.b;
  }
}

TEST(DeviceCapsPureTest, ResolutionRule) {
  struct Case {
    std::uint16_t requested;
    std::uint8_t resolution_class;
    std::int32_t quality;
    std::int32_t model;
    std::uint32_t resolution;
  };
  const Case cases[] = {
      {600, 1, 0, 0, 600}, {150, 1, 0, 0, 150}, {0, 1, 0, 0, 0},     {300, 0, 0, 0, 300},
      {720, 0, 0, 0, 600}, {720, 2, 3, 0, 600}, {720, 1, 2, 0, 600}, {720, 1, 5, 0, 600},
      {720, 1, 11, 0, 600}, {720, 1, 12, 0, 600}, {720, 1, 3, 0, 300}, {1200, 1, 0, 0, 300},
      {720, 1, 3, 23, 600}, {601, 1, 4, 22, 300},
  };
  auto pdev = std::make_unique<PDEV>();
  pdev->Definition = &pdev->DefinitionBlock;
  for (const Case& c : cases) {
    pdev->DevMode.Resolution = c.requested;
    pdev->DefinitionBlock.ResolutionClass = c.resolution_class;
    pdev->DevMode.Quality = c.quality;
    pdev->DevMode.StrVerM = c.model;
    EXPECT_EQ(ChooseResolution(*pdev), c.resolution)
        << c.requested << " class " << int(c.resolution_class) << " quality " << c.quality << " model " << c.model;
  }
}

TEST_F(DeviceCapsTest, GdiInfoDescribesThePrintableArea) {
  struct Case {
    std::uint32_t resolution;
    short scale;
    ULONG horz_size, vert_size, horz_res, vert_res, log_pixels;
    LONG phys_cx, phys_cy, offset, style_unit;
  };
  // A0 portrait with 5 mm margins: printable 831 x 1179 mm.
  const Case cases[] = {
      {600, 100, 831, 1179, 19630, 27850, 600, 19866, 28087, 118, 12},
      {300, 100, 831, 1179, 9815, 13925, 300, 9933, 14043, 59, 6},
      {600, 50, 1662, 2358, 19630, 27850, 300, 19866, 28087, 118, 12},
      {600, 0, 831, 1179, 19630, 27850, 600, 19866, 28087, 118, 12},
  };
  DeviceOnJob device;
  PDEV* pdev = device.pdev();
  for (const Case& c : cases) {
    pdev->Resolution = c.resolution;
    pdev->DevMode.dmPublic.dmScale = c.scale;
    pdev->DevMode.dmPublic.dmOrientation = DMORIENT_PORTRAIT;
    pdev->PageWidthPixels = pdev->PageHeightPixels = 0;
    GDIINFO info;
    std::memset(&info, 0xCC, sizeof(info));
    FillGdiInfo(pdev, &info);
    const std::string name = std::to_string(c.resolution) + " dpi, scale " + std::to_string(c.scale);
    EXPECT_EQ(info.ulVersion, 0x400u) << name;
    EXPECT_EQ(info.ulTechnology, DT_RASPRINTER) << name;
    EXPECT_EQ(info.ulHorzSize, c.horz_size) << name;
    EXPECT_EQ(info.ulVertSize, c.vert_size) << name;
    EXPECT_EQ(info.ulHorzRes, c.horz_res) << name;
    EXPECT_EQ(info.ulVertRes, c.vert_res) << name;
    EXPECT_EQ(pdev->PageWidthPixels, static_cast<std::int32_t>(c.horz_res)) << name;
    EXPECT_EQ(pdev->PageHeightPixels, static_cast<std::int32_t>(c.vert_res)) << name;
    EXPECT_EQ(info.szlPhysSize.cx, c.phys_cx) << name;
    EXPECT_EQ(info.szlPhysSize.cy, c.phys_cy) << name;
    EXPECT_EQ(info.ptlPhysOffset.x, c.offset) << name;
    EXPECT_EQ(info.ptlPhysOffset.y, c.offset) << name;
    EXPECT_EQ(info.ulLogPixelsX, c.log_pixels) << name;
    EXPECT_EQ(info.ulLogPixelsY, c.log_pixels) << name;
    EXPECT_EQ(info.denStyleStep, c.style_unit) << name;
    EXPECT_EQ(info.xStyleStep, 1) << name;
    EXPECT_EQ(info.yStyleStep, 1) << name;
    EXPECT_EQ(info.ulAspectX, 100u);
    EXPECT_EQ(info.ulAspectY, 100u);
    EXPECT_EQ(info.ulAspectXY, 142u);
    EXPECT_EQ(info.cBitsPixel, 24u);
    EXPECT_EQ(info.cPlanes, 1u);
    EXPECT_EQ(info.ulNumColors, 256u);
    EXPECT_EQ(info.flRaster, 0u);
    EXPECT_EQ(info.flTextCaps, 0x1E0u);
    EXPECT_EQ(info.ulPrimaryOrder, PRIMARY_ORDER_CBA);
    EXPECT_EQ(info.ulHTPatternSize, HT_PATSIZE_4x4_M);
    EXPECT_EQ(info.flHTFlags, HT_FLAG_HAS_BLACK_DYE);
    EXPECT_EQ(info.ulDevicePelsDPI, 0u);
    EXPECT_EQ(info.ulNumPalReg, 0u) << "untouched fields are zero";
    EXPECT_EQ(std::memcmp(&info.ciDevice, &pdev->Definition->ColorInfo, sizeof(COLORINFO)), 0);
  }
}

TEST_F(DeviceCapsTest, HalftoneFormatAndScratchBitmapsFollowModeAndColour) {
  struct Case {
    bool raster, colour;
    ULONG format;
    std::uint32_t scratch_count, scratch_format, scratch_white;
  };
  DeviceOnJob device;
  PDEV* pdev = device.pdev();
  for (const Case& c : {Case{true, true, HT_FORMAT_24BPP, 0, 0, 0}, Case{true, false, HT_FORMAT_24BPP, 0, 0, 0},
                        Case{false, true, HT_FORMAT_4BPP, 8, BMF_4BPP, 1},
                        Case{false, false, HT_FORMAT_1BPP, 2, BMF_1BPP, 255}}) {
    pdev->DevMode.OutputMode = c.raster ? 1 : 0;
    pdev->DevMode.dmPublic.dmColor = static_cast<short>(c.colour ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME);
    pdev->RasterStateRecord = RasterStateRecord{};
    pdev->RasterStateRecord.CachedBrushId = 7;
    pdev->RasterStateRecord.CachedColour = 0x123456;
    pdev->RasterStateRecord.CachedFormat = 3;
    GDIINFO info{};
    FillGdiInfo(pdev, &info);
    const std::string name = std::string(c.raster ? "raster" : "vector") + (c.colour ? " colour" : " mono");
    EXPECT_EQ(info.ulHTOutputFormat, c.format) << name;
    EXPECT_EQ(pdev->RasterStateRecord.CachedBrushId, 0u) << name;
    EXPECT_EQ(pdev->RasterStateRecord.CachedColour, 0u) << name;
    EXPECT_EQ(pdev->RasterStateRecord.CachedFormat, 0u) << name;
    EXPECT_EQ(pdev->RasterStateRecord.ScratchColourCount, c.scratch_count) << name;
    EXPECT_EQ(pdev->RasterStateRecord.ScratchFormat, c.scratch_format) << name;
    EXPECT_EQ(pdev->RasterStateRecord.ScratchWhite, c.scratch_white) << name;
  }
}

TEST_F(DeviceCapsTest, DevInfoCapabilitiesFollowModeDefinitionAndJournalSwitch) {
  struct Case {
    const char* name;
    bool raster;
    std::uint32_t pflags;
    const char16_t* switch_value;  // null: unset
    std::int32_t page_order;
    FLONG caps;
  };
  const Case cases[] = {
      {"raster", true, 0, nullptr, 0, 0x1F | GCAPS_DONTJOURNAL},
      {"raster ignores plot flags", true, kPlotBeziers | kPlotWindingFill, nullptr, 0, 0x1F | GCAPS_DONTJOURNAL},
      {"vector", false, 0, nullptr, 0, 0x3D6 | GCAPS_DONTJOURNAL},
      {"vector beziers", false, kPlotBeziers, nullptr, 0, 0x3D7 | GCAPS_DONTJOURNAL},
      {"vector winding", false, kPlotWindingFill, nullptr, 0, 0x3DE | GCAPS_DONTJOURNAL},
      {"switch ON", false, 0, u"ON", 0, 0x3D6},
      {"switch on", false, 0, u"on", 0, 0x3D6 | GCAPS_DONTJOURNAL},
      {"switch ON and space", false, 0, u"ON ", 0, 0x3D6 | GCAPS_DONTJOURNAL},
      {"page order", true, 0, nullptr, 1, 0x1F},
  };
  DeviceOnJob device;
  PDEV* pdev = device.pdev();
  for (const Case& c : cases) {
    pdev->DevMode.OutputMode = c.raster ? 1 : 0;
    pdev->DefinitionBlock.PFlags = c.pflags;
    pdev->DevMode.PageOrder = c.page_order;
    ASSERT_TRUE(SetEnvironmentVariableW(u"BKD_FYKMODE", c.switch_value));
    DEVINFO info;
    std::memset(&info, 0xCC, sizeof(info));
    ASSERT_TRUE(FillDevInfo(pdev, &info)) << c.name;
    EXPECT_EQ(info.flGraphicsCaps, c.caps) << c.name;
    EXPECT_EQ(info.iDitherFormat, BMF_24BPP) << c.name;
    EXPECT_EQ(info.cxDither, 0);
    EXPECT_EQ(info.cFonts, 0u) << "untouched fields are zero";
    EXPECT_NE(info.hpalDefault, nullptr) << c.name;
    EXPECT_EQ(info.hpalDefault, pdev->DefaultPalette) << c.name;
  }
  SetEnvironmentVariableW(u"BKD_FYKMODE", nullptr);
}

TEST_F(DeviceCapsTest, CallersBuffersReceiveAtMostTheRecordSizes) {
  struct Case {
    ULONG gdi_size, dev_size;
  };
  DeviceOnJob device;
  PDEV* pdev = device.pdev();
  for (const Case& c : {Case{400, 100}, Case{320, 312}, Case{8, 500}, Case{0, 0}}) {
    std::vector<BYTE> gdi(512, 0xCC), dev(512, 0xCC);
    const auto caller = std::make_unique<DriverDevMode>(pdev->DevMode);
    ASSERT_TRUE(InitPdevFromDevMode(pdev, &caller->dmPublic, 0, nullptr, c.gdi_size,
                                    reinterpret_cast<GDIINFO*>(gdi.data()), c.dev_size,
                                    reinterpret_cast<DEVINFO*>(dev.data())));
    const std::size_t gdi_copied = std::min<std::size_t>(c.gdi_size, sizeof(GDIINFO));
    const std::size_t dev_copied = std::min<std::size_t>(c.dev_size, sizeof(DEVINFO));
    for (std::size_t i = gdi_copied; i < gdi.size(); ++i) {
      ASSERT_EQ(gdi[i], 0xCC) << c.gdi_size << " at " << i;
    }
    for (std::size_t i = dev_copied; i < dev.size(); ++i) {
      ASSERT_EQ(dev[i], 0xCC) << c.dev_size << " at " << i;
    }
    if (gdi_copied >= 4) {
      EXPECT_EQ(reinterpret_cast<GDIINFO*>(gdi.data())->ulVersion, 0x400u);
    }
    if (dev_copied >= 4) {
      EXPECT_NE(reinterpret_cast<DEVINFO*>(dev.data())->flGraphicsCaps, 0xCCCCCCCCu);
    }
    EXPECT_EQ(pdev->DefaultPalette != nullptr, c.dev_size != 0) << "DEVINFO brings the palette";
    EngDeletePalette(pdev->DefaultPalette);
    pdev->DefaultPalette = nullptr;
  }
}

}  // namespace
