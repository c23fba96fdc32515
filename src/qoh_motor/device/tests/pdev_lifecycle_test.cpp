// The device record's life: enabling from the job's DEVMODE (and what happens when it cannot be validated),
// completing, the hand-over at a DEVMODE change, and release.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/winerror.h"
#include "device/device_entry.h"
#include "device/owned_memory.h"
#include "output/output_stream.h"
#include "testing/device_fixture.h"
#include "testing/machine_root_fixture.h"

namespace {

using motor_testing::DeviceOnJob;
using motor_testing::DeviceOptions;
using motor_testing::UiModule;
using PdevLifecycleTest = winplat::testing::MachineRootTest;

constexpr char16_t kDeviceName[] = u"Motor Test Plotter";

struct Enabled {
  PDEV* pdev = nullptr;
  GDIINFO gdi{};
  DEVINFO dev{};
};

Enabled Enable(HANDLE printer, const DriverDevMode* devmode, const char16_t* device_name = kDeviceName) {
  Enabled result;
  std::u16string name = device_name;
  result.pdev = PdevFromHandle(DrvEnablePDEV(
      devmode ? const_cast<DEVMODEW*>(&devmode->dmPublic) : nullptr, nullptr, 0, nullptr, sizeof(GDIINFO),
      reinterpret_cast<ULONG*>(&result.gdi), sizeof(DEVINFO), &result.dev, nullptr, name.data(), printer));
  return result;
}

struct PdevCloser {
  void operator()(PDEV* pdev) const { DrvDisablePDEV(reinterpret_cast<DHPDEV>(pdev)); }
};
using PdevHolder = std::unique_ptr<PDEV, PdevCloser>;

std::u16string DeviceNameOf(const PDEV& pdev) { return pdev.DevMode.dmPublic.dmDeviceName; }

TEST_F(PdevLifecycleTest, EnabledRecordIsTaggedAndValidated) {
  DeviceOnJob device;
  const auto caller = std::make_unique<DriverDevMode>(device.pdev()->DevMode);
  Enabled enabled = Enable(device.printer(), caller.get());
  PdevHolder holder(enabled.pdev);
  ASSERT_NE(enabled.pdev, nullptr);
  const PDEV& pdev = *enabled.pdev;
  EXPECT_EQ(pdev.Tag, kPdevTag);
  EXPECT_EQ(pdev.TagSize, kPdevTagSize);
  EXPECT_EQ(pdev.EndTag, kPdevEndTag);
  EXPECT_EQ(pdev.PrinterHandle, device.printer());
  EXPECT_EQ(pdev.Definition, &pdev.DefinitionBlock);
  EXPECT_EQ(pdev.RasterState, &pdev.RasterStateRecord);
  EXPECT_EQ(pdev.DevMode.Signature, kDevModeSignature);
  EXPECT_EQ(pdev.DevMode.dmPublic.dmDriverExtra, kPrivateDevModeSize);
  EXPECT_GT(pdev.Resolution, 0u);
  EXPECT_GT(pdev.Geometry.PaperWidth, 0);
  EXPECT_GT(pdev.PageWidthPixels, 0);
  EXPECT_EQ(enabled.gdi.ulHorzRes, static_cast<ULONG>(pdev.PageWidthPixels));
  EXPECT_EQ(enabled.gdi.ulVertRes, static_cast<ULONG>(pdev.PageHeightPixels));
  EXPECT_EQ(enabled.dev.hpalDefault, pdev.DefaultPalette);
  // The page state is reset as at a page start.
  EXPECT_EQ(pdev.CurrentPen, -1);
  EXPECT_EQ(pdev.LastRop, 204);
  EXPECT_EQ(pdev.MinWindowSize, 1);
  EXPECT_EQ(pdev.PaletteSelect, 1u);
  EXPECT_EQ(pdev.PageStarted, 0);
  EXPECT_EQ(pdev.DocumentName, nullptr);

  DrvCompletePDEV(reinterpret_cast<DHPDEV>(enabled.pdev), reinterpret_cast<HDEV>(0x1234));
  EXPECT_EQ(pdev.EngineDevice, reinterpret_cast<HDEV>(0x1234));
}

TEST_F(PdevLifecycleTest, WithoutUserInterfaceModuleTheCallersGoodDevModeIsUsed) {
  DeviceOptions options;
  options.ui_module = UiModule::kNone;
  options.resolution = 300;
  options.paper_width = 2100;
  options.paper_length = 2970;
  options.margin = 7000;
  DeviceOnJob device(options);
  const auto caller = std::make_unique<DriverDevMode>(device.pdev()->DevMode);
  SetTextField(caller->dmPublic.dmDeviceName, u"Name In The DEVMODE");
  Enabled enabled = Enable(device.printer(), caller.get(), u"A device name longer than thirty-two characters");
  PdevHolder holder(enabled.pdev);
  ASSERT_NE(enabled.pdev, nullptr);
  const PDEV& pdev = *enabled.pdev;
  // The device name given to the call, cut to 31 characters.
  EXPECT_EQ(DeviceNameOf(pdev), u"A device name longer than thirt");
  EXPECT_EQ(std::memcmp(reinterpret_cast<const BYTE*>(&pdev.DevMode) + sizeof(caller->dmPublic.dmDeviceName),
                        reinterpret_cast<const BYTE*>(caller.get()) + sizeof(caller->dmPublic.dmDeviceName),
                        kStoredDevModeSize - sizeof(caller->dmPublic.dmDeviceName)),
            0)
      << "the rest of the stored form is the caller's";
  EXPECT_EQ(pdev.Geometry.PaperWidth, 210000);
  EXPECT_EQ(pdev.Geometry.PaperLength, 297000);
  EXPECT_EQ(pdev.Geometry.PrintLeft, 7000);
  EXPECT_EQ(pdev.Geometry.PrintTop, 7000);
  EXPECT_EQ(pdev.Geometry.PrintRight, 203000);
  EXPECT_EQ(pdev.Geometry.PrintBottom, 290000);
  EXPECT_EQ(pdev.Resolution, 300u);
  EXPECT_EQ(pdev.PageWidthPixels, 2315);  // 196 mm at 300 dpi
}

TEST_F(PdevLifecycleTest, WithoutUserInterfaceModuleABadDevModeFailsTheDevice) {
  DeviceOptions options;
  options.ui_module = UiModule::kNone;
  DeviceOnJob device(options);
  struct Case {
    const char* name;
    void (*spoil)(DriverDevMode*);
  };
  const Case cases[] = {
      {"public part only", [](DriverDevMode* d) { d->dmPublic.dmDriverExtra = 0; }},
      {"older public size", [](DriverDevMode* d) { d->dmPublic.dmSize = 212; }},
      {"foreign private part", [](DriverDevMode* d) { d->Signature = 0x12345678; }},
      {"other private version", [](DriverDevMode* d) { d->PrivateVersion = 4095; }},
      {"resolution 0", [](DriverDevMode* d) { d->Resolution = 0; }},
      {"paper width 0", [](DriverDevMode* d) { d->dmPublic.dmPaperWidth = 0; }},
      {"paper length negative", [](DriverDevMode* d) { d->dmPublic.dmPaperLength = -5; }},
  };
  for (const Case& c : cases) {
    auto caller = std::make_unique<DriverDevMode>(device.pdev()->DevMode);
    c.spoil(caller.get());
    Enabled enabled = Enable(device.printer(), caller.get());
    PdevHolder holder(enabled.pdev);
    EXPECT_EQ(enabled.pdev, nullptr) << c.name;
  }
  Enabled without = Enable(device.printer(), nullptr);
  PdevHolder holder(without.pdev);
  EXPECT_EQ(without.pdev, nullptr) << "no DEVMODE at all";
}

class ResetPdevTest : public PdevLifecycleTest {
 protected:
  void SetUp() override {
    DeviceOptions options;
    options.ui_module = UiModule::kNone;
    device_ = std::make_unique<DeviceOnJob>(options);
    PDEV* old_pdev = device_->pdev();
    old_pdev->Flags |= kJobHeaderWritten | kJobTicketWritten | kInputWindowSet;
    old_pdev->PageStarted = 1;
    old_pdev->JobId = 77;
    old_pdev->DocumentName = CopyOwnedText(u"Drawing.dwg");
    ASSERT_EQ(WriteSpoolText(old_pdev, "pending"), 7);
  }
  std::unique_ptr<DeviceOnJob> device_;
};

TEST_F(ResetPdevTest, NewRecordTakesOverTheJobState) {
  const auto devmode = std::make_unique<DriverDevMode>(device_->pdev()->DevMode);
  Enabled next = Enable(device_->printer(), devmode.get());
  PdevHolder holder(next.pdev);
  ASSERT_NE(next.pdev, nullptr);
  next.pdev->DocumentName = CopyOwnedText(u"previous name");
  ASSERT_TRUE(DrvResetPDEV(reinterpret_cast<DHPDEV>(device_->pdev()), reinterpret_cast<DHPDEV>(next.pdev)));
  EXPECT_EQ(next.pdev->Flags & (kJobHeaderWritten | kJobTicketWritten), kJobHeaderWritten | kJobTicketWritten);
  EXPECT_EQ(next.pdev->Flags & kInputWindowSet, 0u) << "page state is not carried";
  EXPECT_EQ(next.pdev->PageStarted, 1);
  EXPECT_EQ(next.pdev->JobId, 77u);
  ASSERT_NE(next.pdev->DocumentName, nullptr);
  EXPECT_NE(next.pdev->DocumentName, device_->pdev()->DocumentName) << "a copy of its own";
  EXPECT_EQ(std::u16string(next.pdev->DocumentName), u"Drawing.dwg");
  EXPECT_EQ(device_->pdev()->SpoolCount, 0u);
  EXPECT_EQ(device_->spooled(), "pending") << "the old record's output went out";
}

TEST_F(ResetPdevTest, ADifferentDeviceIsRefusedAndNothingCarried) {
  struct Case {
    const char* name;
    const char16_t* device_name;
    WORD driver_version_change;
  };
  for (const Case& c : {Case{"other device name", u"Another Plotter", 0}, Case{"other driver version", kDeviceName, 1}}) {
    auto devmode = std::make_unique<DriverDevMode>(device_->pdev()->DevMode);
    devmode->dmPublic.dmDriverVersion = static_cast<WORD>(devmode->dmPublic.dmDriverVersion + c.driver_version_change);
    Enabled next = Enable(device_->printer(), devmode.get(), c.device_name);
    PdevHolder holder(next.pdev);
    ASSERT_NE(next.pdev, nullptr) << c.name;
    SetLastError(0);
    EXPECT_FALSE(DrvResetPDEV(reinterpret_cast<DHPDEV>(device_->pdev()), reinterpret_cast<DHPDEV>(next.pdev)))
        << c.name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << c.name;
    EXPECT_EQ(next.pdev->Flags & (kJobHeaderWritten | kJobTicketWritten), 0u) << c.name;
    EXPECT_EQ(next.pdev->PageStarted, 0) << c.name;
    EXPECT_EQ(next.pdev->DocumentName, nullptr) << c.name;
    EXPECT_EQ(next.pdev->JobId, 0u) << c.name;
    EXPECT_EQ(device_->pdev()->SpoolCount, 7u) << c.name;
  }
  SetLastError(0);
  EXPECT_FALSE(DrvResetPDEV(reinterpret_cast<DHPDEV>(device_->pdev()), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(PdevLifecycleTest, ReleaseTakesNullAndOwnedBlocks) {
  FreePdev(nullptr);
  DrvDisablePDEV(nullptr);
  DeviceOnJob device;
  const auto devmode = std::make_unique<DriverDevMode>(device.pdev()->DevMode);
  Enabled enabled = Enable(device.printer(), devmode.get());
  ASSERT_NE(enabled.pdev, nullptr);
  enabled.pdev->DocumentName = CopyOwnedText(u"doc");
  enabled.pdev->HostVersionText = static_cast<char*>(LocalAlloc(LMEM_ZEROINIT, 8));
  enabled.pdev->HostBuildText = static_cast<char*>(LocalAlloc(LMEM_ZEROINIT, 8));
  enabled.pdev->BitExpansionTable = static_cast<std::uint8_t*>(LocalAlloc(LMEM_ZEROINIT, 2048));
  enabled.pdev->RasterStateRecord.PatternBuffer = static_cast<std::uint8_t*>(LocalAlloc(LMEM_ZEROINIT, 64));
  // The sanitizer build reports any block left behind.
  DrvDisablePDEV(reinterpret_cast<DHPDEV>(enabled.pdev));
}

}  // namespace
