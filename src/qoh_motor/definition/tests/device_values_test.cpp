#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "testing/printer_data.h"
#include "definition/ui_module_calls.h"
#include "testing/device_fixture.h"
#include "testing/machine_root_fixture.h"
#include "testing/standins/standin_files.h"

namespace {

using motor_testing::DeviceOnJob;
using motor_testing::DeviceOptions;
using motor_testing::UiModule;
namespace standins = motor_testing::standins;

using motor_testing::WithUiModule;

class DeviceValuesTest : public winplat::testing::MachineRootTest {};

constexpr std::uint32_t kSwitchedFlags = kPlotBeziers | kPlotWindingFill | kPlotPixelPlacement;

TEST_F(DeviceValuesTest, ControllerCheckSwitchesCommands) {
  struct Case {
    const char16_t* stored;      // printer data "F253A", null: none
    const char16_t* carried;     // DevMode.ControllerVersion
    std::int32_t model;
    std::uint32_t flags_before;  // of the switched bits
    std::uint32_t flags_after;
  };
  const Case cases[] = {
      {u"8.6.0.0", u"", 12, kSwitchedFlags, 0},
      {u"8.6.0.0", u"", 28, 0, kSwitchedFlags},
      {u"8.6.1.0", u"", 12, 0, kSwitchedFlags},
      {nullptr, u"", 12, 0, kPlotPixelPlacement},
      {nullptr, u"", 12, kPlotBeziers | kPlotWindingFill, kSwitchedFlags},
      // The version the job carries is checked in place of the stored one.
      {u"9.0", u"8.6.0.0", 12, kSwitchedFlags, 0},
      {u"8.0", u"8.7", 12, 0, kSwitchedFlags},
      {nullptr, u"8.6.0.0", 18, 0, kSwitchedFlags},
  };
  DeviceOnJob device;
  PDEV* pdev = device.pdev();
  for (const Case& c : cases) {
    if (c.stored)
      ASSERT_EQ(motor_testing::SetPrinterText(device.printer(), u"F253A", c.stored), ERROR_SUCCESS);
    else
      motor_testing::DeletePrinterValue(device.printer(), u"F253A");
    SetTextField(pdev->DevMode.ControllerVersion, c.carried);
    pdev->Definition->ModelCode = c.model;
    pdev->Definition->PFlags = kPlotPalettePush | c.flags_before;
    CheckControllerFirmware(pdev);
    EXPECT_EQ(pdev->Definition->PFlags, kPlotPalettePush | c.flags_after)
        << (c.stored ? "stored" : "none") << " model " << c.model << " before " << c.flags_before;
  }
}

TEST_F(DeviceValuesTest, FirmwareVersionIsCutAt31Characters) {
  DeviceOnJob device;
  const std::u16string long_version = u"8.6.1.0" + std::u16string(24, u'1');  // 31 characters
  ASSERT_EQ(motor_testing::SetPrinterText(device.printer(), u"F253A", long_version), ERROR_SUCCESS);
  char16_t version[kFirmwareVersionChars];
  EXPECT_EQ(ReadFirmwareVersion(device.printer(), version), 1);
  EXPECT_EQ(std::u16string(version), long_version);
  // A text longer than the 64 bytes read cannot be read at all.
  ASSERT_EQ(motor_testing::SetPrinterText(device.printer(), u"F253A", long_version + u"22"), ERROR_SUCCESS);
  EXPECT_EQ(ReadFirmwareVersion(device.printer(), version), 0);
  EXPECT_EQ(version[kFirmwareVersionChars - 1], u'\0');
}

TEST_F(DeviceValuesTest, PrinterDataDwords) {
  DeviceOnJob device;
  HANDLE printer = device.printer();
  EXPECT_EQ(ReadStampPosition(printer), 9999u);
  EXPECT_EQ(ReadStampFont(printer), 9999u);
  EXPECT_EQ(ReadStampFontSize(printer), 9999u);
  ASSERT_EQ(motor_testing::SetPrinterDword(printer, u"STPOS", 3), ERROR_SUCCESS);
  ASSERT_EQ(motor_testing::SetPrinterDword(printer, u"STFN", 5), ERROR_SUCCESS);
  ASSERT_EQ(motor_testing::SetPrinterDword(printer, u"STFS", 12), ERROR_SUCCESS);
  EXPECT_EQ(ReadStampPosition(printer), 3u);
  EXPECT_EQ(ReadStampFont(printer), 5u);
  EXPECT_EQ(ReadStampFontSize(printer), 12u);
  // Any other failure than a missing value reads as 0.
  const std::uint64_t too_large = 7;
  ASSERT_EQ(motor_testing::SetPrinterBytes(printer, u"STPOS", REG_BINARY, &too_large, sizeof(too_large)),
            ERROR_SUCCESS);
  EXPECT_EQ(ReadStampPosition(printer), 0u);
  EXPECT_EQ(ReadPrinterDataDword(nullptr, u"STPOS"), 0u);
}

TEST_F(DeviceValuesTest, SiblingPathLiesBesideTheDriver) {
  DeviceOnJob device;
  char16_t path[kSiblingPathChars];
  ASSERT_EQ(BuildSiblingPath(path, u"mui.dll", false), 1);
  EXPECT_EQ(std::u16string(path), motor_testing::DriverFolder() + u"\\jivfykmui.dll");
  ASSERT_EQ(BuildSiblingPath(path, u"xml.dll", false), 1);
  EXPECT_EQ(std::u16string(path), motor_testing::DriverFolder() + u"\\jivfykxml.dll");
  // The device-settings module is not loaded here.
  EXPECT_EQ(BuildSiblingPath(path, u"mui.dll", true), 0);
  // A suffix that does not fit the path's 300 characters.
  EXPECT_EQ(BuildSiblingPath(path, std::u16string(300, u'x').c_str(), false), 0);
}

TEST_F(DeviceValuesTest, NoSiblingPathWithoutTheDriverLoaded) {
  char16_t path[kSiblingPathChars];
  EXPECT_EQ(BuildSiblingPath(path, u"mui.dll", false), 0);
  EXPECT_FALSE(WithSiblingExport<int (*)()>(u"mui.dll", "GetStampPPText", [](int (*)()) { FAIL(); }));
}

// Devices one after the other in one process, each with its driver in a machine root of its own: a released
// driver is gone even where the dynamic linker keeps its image mapped, so every device reaches the
// user-interface module beside its own driver.
TEST_F(DeviceValuesTest, EachDeviceReachesTheUiModuleBesideItsOwnDriver) {
  struct Case {
    UiModule module;
    bool stamp_text;  // the stand-in answers the text set up; the real module has none configured
  };
  for (const Case c : {Case{UiModule::kReal, false}, Case{UiModule::kStandIn, true}, Case{UiModule::kReal, false}}) {
    const char* what = c.module == UiModule::kReal ? "real" : "stand-in";
    winplat::testing::FreshMachineRoot root;
    {
      DeviceOnJob device(WithUiModule(c.module));
      char16_t path[kSiblingPathChars];
      ASSERT_EQ(BuildSiblingPath(path, u"mui.dll", false), 1) << what;
      EXPECT_EQ(std::u16string(path), motor_testing::DriverFolder() + u"\\jivfykmui.dll") << what;
      standins::SetAnswer("GetStampPPText", "Plotted by %User%");
      char16_t text[2048];
      EXPECT_EQ(GetStampText(device.printer(), text) != 0, c.stamp_text) << what;
      EXPECT_EQ(std::u16string(text), c.stamp_text ? u"Plotted by %User%" : u"") << what;
    }
    char16_t path[kSiblingPathChars];
    EXPECT_EQ(BuildSiblingPath(path, u"mui.dll", false), 0) << "the released driver is still found after " << what;
  }
}

TEST_F(DeviceValuesTest, StampTextFromTheUiModule) {
  DeviceOnJob device(WithUiModule(UiModule::kStandIn));
  char16_t text[2048];
  EXPECT_EQ(GetStampText(device.printer(), text), 0);
  EXPECT_EQ(text[0], u'\0');
  standins::SetAnswer("GetStampPPText", "Plotted by %User%");
  EXPECT_NE(GetStampText(device.printer(), text), 0);
  EXPECT_EQ(std::u16string(text), u"Plotted by %User%");
}

TEST_F(DeviceValuesTest, StampTextWithoutUiModuleIsEmpty) {
  DeviceOnJob device(WithUiModule(UiModule::kNone));
  char16_t text[2048];
  text[0] = u'x';
  EXPECT_EQ(GetStampText(device.printer(), text), 0);
  EXPECT_EQ(text[0], u'\0');
}

TEST_F(DeviceValuesTest, ValidationAnswersTheUiModulesResult) {
  DeviceOnJob device(WithUiModule(UiModule::kStandIn));
  standins::SetAnswer("ValidDevModeWithoutConnect", "5");
  auto out = std::make_unique<DriverDevMode>();
  PageGeometry geometry{};
  EXPECT_EQ(ValidateDevModeInUi(device.printer(), nullptr, out.get(), &geometry, false), 5);
  const auto calls = standins::RecordedCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "jivfykmui.dll ValidDevModeWithoutConnect"), calls.end());
  // The result comes from the real module behind the stand-in: a filled DEVMODE and geometry.
  EXPECT_EQ(out->Signature, kDevModeSignature);
  EXPECT_GT(geometry.PaperWidth, 0);
}

TEST_F(DeviceValuesTest, ValidationWithoutUiModuleAnswersZero) {
  DeviceOnJob device(WithUiModule(UiModule::kNone));
  auto out = std::make_unique<DriverDevMode>();
  PageGeometry geometry{1, 2, 3, 4, 5, 6};
  EXPECT_EQ(ValidateDevModeInUi(device.printer(), nullptr, out.get(), &geometry, false), 0);
  EXPECT_EQ(out->Signature, 0u);
  EXPECT_EQ(geometry.PaperWidth, 1);
}

}  // namespace
