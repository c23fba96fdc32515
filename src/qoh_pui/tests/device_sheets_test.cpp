// DrvDevicePropertySheets keeps jivfyksui.dll loaded in the sheet's user data from the sheet's start until
// it reports its result or is destroyed; any other call loads the module for that call alone.

#include "pui_test_support.h"
#include "ui/compstui.h"

namespace {

using namespace pui_test;

class DeviceSheetsTest : public PuiPrinterTest {
 protected:
  LONG Call(WORD reason) {
    info_.Reason = reason;
    return Export<PFN_DrvDevicePropertySheets>("DrvDevicePropertySheets")(&info_, 0x42);
  }

  PROPSHEETUI_INFO info_{sizeof(PROPSHEETUI_INFO), PROPSHEETUI_INFO_VERSION, PSUIINFO_UNICODE, 0, nullptr,
                         nullptr, 0, 0, 0};
};

TEST_F(DeviceSheetsTest, TheSettingsModuleLivesFromTheStartUntilTheResultOrTheEnd) {
  InstallPrinter(Siblings::kRecording);
  EXPECT_EQ(Export<PFN_DrvDevicePropertySheets>("DrvDevicePropertySheets")(nullptr, 0), 0);
  for (WORD ending : {static_cast<WORD>(PROPSHEETUI_REASON_SET_RESULT), static_cast<WORD>(PROPSHEETUI_REASON_DESTROY)}) {
    SCOPED_TRACE(ending);
    ForgetCalls();
    EXPECT_EQ(Call(PROPSHEETUI_REASON_INIT), pui_standin::kDeviceSheetsResult);
    EXPECT_NE(info_.UserData, 0u) << "the module is kept in the user data";
    EXPECT_EQ(Call(PROPSHEETUI_REASON_GET_INFO_HEADER), pui_standin::kDeviceSheetsResult);
    EXPECT_EQ(Call(ending), pui_standin::kDeviceSheetsResult);
    EXPECT_EQ(info_.UserData, 0u);
    // A reason after the end loads the module for its own call.
    EXPECT_EQ(Call(PROPSHEETUI_REASON_DESTROY), pui_standin::kDeviceSheetsResult);
    EXPECT_EQ(info_.UserData, 0u);
    const std::string sheets = "DrvDevicePropertySheets " + pui_standin::Ptr(&info_) + " reason ";
    const std::vector<std::string> expected = {"jivfyksui attach",
                                               sheets + "0 66",
                                               sheets + "1 66",
                                               sheets + std::to_string(ending) + " 66",
                                               "jivfyksui detach",
                                               "jivfyksui attach",
                                               sheets + "2 66",
                                               "jivfyksui detach"};
    EXPECT_EQ(Calls(/*with_lifetime=*/true), expected);
  }
}

TEST_F(DeviceSheetsTest, WithoutTheExportTheSheetAnswersZeroAndStillReleasesTheModule) {
  InstallPrinter(Siblings::kWithoutExports);
  EXPECT_EQ(Call(PROPSHEETUI_REASON_INIT), 0);
  EXPECT_NE(info_.UserData, 0u);
  EXPECT_EQ(Call(PROPSHEETUI_REASON_DESTROY), 0);
  EXPECT_EQ(info_.UserData, 0u);
}

}  // namespace
