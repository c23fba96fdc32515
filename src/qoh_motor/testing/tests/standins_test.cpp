// The stand-in sibling modules beside the driver: each export answers what the test set up and records
// its call, reached the way the driver reaches them.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/winplat.h"
#include "definition/ui_module_calls.h"
#include "testing/device_fixture.h"
#include "testing/machine_root_fixture.h"
#include "testing/standins/standin_files.h"

namespace motor_testing {
namespace {

using namespace standins;

class StandInTest : public winplat::testing::MachineRootTest {
 protected:
  DeviceOnJob& device() {
    if (!device_) {
      DeviceOptions options;
      options.ui_module = UiModule::kStandIn;
      device_ = std::make_unique<DeviceOnJob>(options);
    }
    return *device_;
  }

  template <class Function, class Use>
  void CallMui(const char* name, Use&& use) {
    device();
    ASSERT_TRUE(WithSiblingExport<Function>(u"mui.dll", name, use)) << name;
  }

  std::unique_ptr<DeviceOnJob> device_;
};

TEST_F(StandInTest, BackchannelValuesAnswerWhatWasSetUp) {
  using Function = void (*)(HANDLE, LONG*, LONG*, LONG*);
  LONG a = -1, b = -1, flag = -1;
  CallMui<Function>("GetAdditBackChannelDefinedValues", [&](Function get) { get(nullptr, &a, &b, &flag); });
  EXPECT_EQ(b, 3);  // nothing set up: only B is written
  EXPECT_EQ(a, -1);
  SetAnswer("GetAdditBackChannelDefinedValues", "7 8 1");
  CallMui<Function>("GetAdditBackChannelDefinedValues", [&](Function get) { get(nullptr, &a, &b, &flag); });
  EXPECT_EQ((std::vector<LONG>{a, b, flag}), (std::vector<LONG>{7, 8, 1}));
  EXPECT_EQ(RecordedCalls(), (std::vector<std::string>{"jivfykmui.dll GetAdditBackChannelDefinedValues",
                                                        "jivfykmui.dll GetAdditBackChannelDefinedValues"}));
}

TEST_F(StandInTest, StampTextAndDefinitionRecord) {
  using StampFunction = int (*)(HANDLE, WCHAR*);
  std::u16string buffer(2048, u'x');
  int answer = -1;
  CallMui<StampFunction>("GetStampPPText", [&](StampFunction get) { answer = get(nullptr, buffer.data()); });
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(buffer, std::u16string(2048, u'\0'));
  SetAnswer("GetStampPPText", "Plot \xc3\xa4 %Date%");
  CallMui<StampFunction>("GetStampPPText", [&](StampFunction get) { answer = get(nullptr, buffer.data()); });
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(std::u16string(buffer.c_str()), u"Plot \u00e4 %Date%");

  using RecordFunction = int (*)(HANDLE, UiDefRecord*);
  UiDefRecord record{};
  CallMui<RecordFunction>("GetUIDefFile", [&](RecordFunction get) { answer = get(nullptr, &record); });
  EXPECT_EQ(answer, 0);
  std::string bytes(sizeof(UiDefRecord), '\x5A');
  SetAnswer("GetUIDefFile", bytes);
  CallMui<RecordFunction>("GetUIDefFile", [&](RecordFunction get) { answer = get(nullptr, &record); });
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(std::memcmp(&record, bytes.data(), sizeof record), 0);
}

TEST_F(StandInTest, JobParametersBySizeThenBuffer) {
  using Function = BOOL (*)(HANDLE, DWORD, LPWSTR, LPDWORD);
  SetAnswer("ReadAndDestroyAccountingInformationByJobId", "=B?x=0B?");
  const DWORD job = device().job_id();
  DWORD size = 0;
  BOOL answer = FALSE;
  CallMui<Function>("ReadAndDestroyAccountingInformationByJobId",
                    [&](Function read) { answer = read(nullptr, job, nullptr, &size); });
  EXPECT_TRUE(answer);
  EXPECT_EQ(size, 9u * 2);
  std::u16string text(8, u'\0');
  DWORD small = 4;
  CallMui<Function>("ReadAndDestroyAccountingInformationByJobId",
                    [&](Function read) { answer = read(nullptr, job, text.data(), &small); });
  EXPECT_FALSE(answer);
  CallMui<Function>("ReadAndDestroyAccountingInformationByJobId",
                    [&](Function read) { answer = read(nullptr, job, text.data(), &size); });
  EXPECT_TRUE(answer);
  EXPECT_EQ(std::u16string(text.c_str()), u"=B?x=0B?");
  EXPECT_EQ(RecordedCalls().front(), "jivfykmui.dll ReadAndDestroyAccountingInformationByJobId " + std::to_string(job));
}

TEST_F(StandInTest, KavoStringIsEscapedOrRefused) {
  using Function = int (*)(LPWSTR, LPCWSTR);
  struct Case {
    std::u16string text;
    int answer;
    std::u16string out;
  };
  const Case cases[] = {
      {u"a\"b\\c", 0, u"a\\\"b\\\\c"},
      {std::u16string(41, u'k'), 0, std::u16string(41, u'k')},
      {std::u16string(40, u'k') + u"\"", 1, u""},  // 42 characters once escaped
  };
  for (const Case& c : cases) {
    std::u16string out(42, u'x');
    int answer = -1;
    CallMui<Function>("PrepareKavoString", [&](Function prepare) { answer = prepare(out.data(), c.text.c_str()); });
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(std::u16string(out.c_str()), c.out);
  }
}

TEST_F(StandInTest, TicketAccountingTextRecordsWhatItReceived) {
  using Function = void (*)(HANDLE, int, LPCWSTR, LPWSTR);
  SetAnswer("GetAccInfoReadyForTicket", "\r\n+ \"<info><ledvin>\"");
  std::u16string out(2048, u'\0');
  CallMui<Function>("GetAccInfoReadyForTicket",
                    [&](Function prepare) { prepare(nullptr, 1, u"\"<x>1</x>\"", out.data()); });
  EXPECT_EQ(std::u16string(out.c_str()), u"\r\n+ \"<info><ledvin>\"");
  EXPECT_EQ(ReadReceived("GetAccInfoReadyForTicket"), "\"<x>1</x>\"");
  EXPECT_EQ(RecordedCalls(), (std::vector<std::string>{"jivfykmui.dll GetAccInfoReadyForTicket user=1"}));
}

TEST_F(StandInTest, DevModeExportsForwardToTheBuiltModule) {
  using Function = int (*)(HANDLE, const DEVMODEW*, DEVMODEW*, PageGeometry*);
  const auto validate_with = [&](Function validate, DriverDevMode* devmode, PageGeometry* geometry) {
    return validate(device().printer(), nullptr, &devmode->dmPublic, geometry);
  };
  auto built = std::make_unique<DriverDevMode>();
  PageGeometry built_geometry{};
  HMODULE module = LoadLibraryW(winplat::to_windows_path(winplat::testing::output_dir() / "jivfykmui.dll").c_str());
  ASSERT_NE(module, nullptr);
  const int built_answer = validate_with(
      reinterpret_cast<Function>(GetProcAddress(module, "ValidDevModeWithoutConnect")), built.get(), &built_geometry);
  FreeLibrary(module);

  auto devmode = std::make_unique<DriverDevMode>();
  PageGeometry geometry{};
  int answer = -1;
  CallMui<Function>("ValidDevModeWithoutConnect",
                    [&](Function validate) { answer = validate_with(validate, devmode.get(), &geometry); });
  EXPECT_EQ(answer, built_answer);
  EXPECT_EQ(devmode->Signature, kDevModeSignature);
  EXPECT_EQ(std::memcmp(devmode.get(), built.get(), kStoredDevModeSize), 0);
  EXPECT_EQ(geometry.PaperWidth, built_geometry.PaperWidth);
  EXPECT_GT(geometry.PaperWidth, 0);

  SetAnswer("ValidDevModeWithoutConnect", "7");
  CallMui<Function>("ValidDevModeWithoutConnect",
                    [&](Function validate) { answer = validate_with(validate, devmode.get(), &geometry); });
  EXPECT_EQ(answer, 7);
}

}  // namespace
}  // namespace motor_testing
