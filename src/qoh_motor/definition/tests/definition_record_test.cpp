#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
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

bool WasCalled(const std::string& export_name) {
  const auto calls = standins::RecordedCalls();
  return std::find(calls.begin(), calls.end(), "jivfykmui.dll " + export_name) != calls.end();
}

UiDefRecord SampleRecord() {
  UiDefRecord record{};
  record.RecordSize = kUiDefRecordSize;
  record.MotLang = 1;
  record.MotPFlags = 0x47;
  record.MotMinPenWidth = 40;
  record.ModelCode = 28;
  record.TickType = 2;
  return record;
}

std::string Bytes(const UiDefRecord& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof(record));
}

// A DEVMODE of this driver as an application hands it in.
std::unique_ptr<DriverDevMode> JobDevMode(const DeviceOnJob& device, std::int32_t thick_lines) {
  auto devmode = std::make_unique<DriverDevMode>();
  std::memcpy(devmode.get(), &const_cast<DeviceOnJob&>(device).pdev()->DevMode, kStoredDevModeSize);
  devmode->dmPublic.dmSize = kPublicDevModeSize;
  devmode->dmPublic.dmDriverExtra = kPrivateDevModeSize;
  devmode->Signature = kDevModeSignature;
  devmode->PrivateVersion = kDevModePrivateVersion;
  devmode->ThickLines = thick_lines;
  return devmode;
}

class DefinitionRecordTest : public winplat::testing::MachineRootTest {};

TEST_F(DefinitionRecordTest, StoredRecordIsUsedAndTheUiModuleStillGivesBackchannelValues) {
  DeviceOnJob device(WithUiModule(UiModule::kStandIn));
  const UiDefRecord stored = SampleRecord();
  ASSERT_EQ(motor_testing::SetPrinterBytes(device.printer(), u"CE266", REG_BINARY, &stored, sizeof(stored)),
            ERROR_SUCCESS);
  standins::SetAnswer("GetUIDefFile", Bytes(UiDefRecord{}));
  standins::SetAnswer("GetAdditBackChannelDefinedValues", "42 5 1");

  UiDefRecord record{};
  EXPECT_EQ(ReadDefinitionRecord(&record, device.printer(), nullptr), 1);
  EXPECT_FALSE(WasCalled("GetUIDefFile"));
  EXPECT_TRUE(WasCalled("GetAdditBackChannelDefinedValues"));
  EXPECT_EQ(record.MotPFlags, 0x47u);
  EXPECT_EQ(record.ModelCode, 28);
  EXPECT_EQ(record.Reserved184[1], 42u);
  EXPECT_EQ(record.Reserved184[0], 5u);
  EXPECT_EQ(record.SupJFM, 1);

  PlotterDefinition definition{};
  LoadPlotterDefinition(&record, &definition);
  EXPECT_EQ(definition.BackchannelValueA, 42);
  EXPECT_EQ(definition.BackchannelFlag, 1);
  EXPECT_EQ(definition.TicketKind, 2);
}

TEST_F(DefinitionRecordTest, WithoutStoredRecordTheUiModuleReadsTheDefinitionFile) {
  DeviceOnJob device(WithUiModule(UiModule::kStandIn));
  standins::SetAnswer("GetUIDefFile", Bytes(SampleRecord()));
  UiDefRecord record{};
  EXPECT_EQ(ReadDefinitionRecord(&record, device.printer(), nullptr), 1);
  EXPECT_TRUE(WasCalled("GetUIDefFile"));
  EXPECT_EQ(record.MotMinPenWidth, 40u);
  // Without an answer of its own the stand-in still sets the second value to 3.
  EXPECT_EQ(record.Reserved184[0], 3u);
}

TEST_F(DefinitionRecordTest, NoRecordFromTheUiModuleAnswersZero) {
  DeviceOnJob device(WithUiModule(UiModule::kStandIn));
  UiDefRecord record{};
  EXPECT_EQ(ReadDefinitionRecord(&record, device.printer(), nullptr), 0);
  EXPECT_TRUE(WasCalled("GetUIDefFile"));
}

TEST_F(DefinitionRecordTest, MissingUiModuleAnswersZero) {
  DeviceOnJob device(WithUiModule(UiModule::kNone));
  UiDefRecord record{};
  record.SupJFM = 7;
  EXPECT_EQ(ReadDefinitionRecord(&record, device.printer(), nullptr), 0);
  EXPECT_EQ(record.SupJFM, 7);
}

TEST_F(DefinitionRecordTest, StoredValueOfAnotherSizeIsNoRecord) {
  DeviceOnJob device(WithUiModule(UiModule::kStandIn));
  const std::string short_value(100, '\x01');
  ASSERT_EQ(motor_testing::SetPrinterBytes(device.printer(), u"CE266", REG_BINARY, short_value.data(),
                                                static_cast<DWORD>(short_value.size())),
            ERROR_SUCCESS);
  UiDefRecord record{};
  EXPECT_EQ(ReadDefinitionRecord(&record, device.printer(), nullptr), 0);
  EXPECT_TRUE(WasCalled("GetUIDefFile"));
}

TEST_F(DefinitionRecordTest, ThinLinesJobTakesMinimumPenWidthZero) {
  struct Case {
    bool private_part;
    std::int32_t thick_lines;
    std::uint32_t expected;
  };
  DeviceOnJob device(WithUiModule(UiModule::kStandIn));
  const UiDefRecord stored = SampleRecord();
  ASSERT_EQ(motor_testing::SetPrinterBytes(device.printer(), u"CE266", REG_BINARY, &stored, sizeof(stored)),
            ERROR_SUCCESS);
  const Case cases[] = {{true, 0, 0}, {true, 1, 40}, {false, 0, 40}};
  for (const Case& c : cases) {
    auto job = JobDevMode(device, c.thick_lines);
    if (!c.private_part) job->Signature = 0;
    UiDefRecord record{};
    ASSERT_EQ(ReadDefinitionRecord(&record, device.printer(), &job->dmPublic), 1);
    EXPECT_EQ(record.MotMinPenWidth, c.expected) << c.private_part << " " << c.thick_lines;
  }
}

}  // namespace
