// The device property sheet's reasons as the common property sheet UI gives them: the page inserted as
// the first child, the frame's header, the results taken over, and records that are missing.

#include <gtest/gtest.h>

#include <string>

#include "base/resources.h"
#include "device_settings_ids.h"
#include "sui_test_support.h"

namespace {

using sui_test::UiDll;

// What the page insertion was asked.
struct Inserted {
  int calls = 0;
  UINT function = 0;
  // Starts at -1 so that a callback which never ran can be told apart from the 0 the insertion is
  // expected to pass as its first argument.
  LPARAM anchor = -1;
  INSERTPSUIPAGE_INFO insert{};
  PROPSHEETPAGEW page{};
  std::u16string title;
  // What RecordInsertion hands back to the module; any nonzero value counts as an inserted page,
  // and setting it to 0 makes INIT answer -1.
  LONG_PTR answer = 0x77;
};
// A global, because the callback is a plain function pointer that gets no test object; SetUp
// resets it before each test.
Inserted inserted;

// Copies the insertion record, the page it points to and the title at once, so the test can check
// them after the call returns; a null title is recorded as "(none)".
LONG_PTR CALLBACK RecordInsertion(HANDLE, UINT function, LPARAM lParam1, LPARAM lParam2) {
  ++inserted.calls;
  inserted.function = function;
  inserted.anchor = lParam1;
  inserted.insert = *reinterpret_cast<const INSERTPSUIPAGE_INFO*>(lParam2);
  // With Type PSUIPAGEINSERT_PROPSHEETPAGE, dwData1 carries the PROPSHEETPAGEW.
  inserted.page = *reinterpret_cast<const PROPSHEETPAGEW*>(inserted.insert.dwData1);
  inserted.title = inserted.page.pszTitle ? inserted.page.pszTitle : u"(none)";
  return inserted.answer;
}

class DeviceSheetReasonsTest : public sui_test::SettingsDllTest {
 protected:
  void SetUp() override {
    SettingsDllTest::SetUp();
    inserted = Inserted{};
  }

  // Sets the reason on the shared info_; withHeader false passes 0 as lParamInit, which the module
  // must refuse.
  LONG Call(WORD reason, LPARAM lParam, bool withHeader = true) {
    info_.Reason = reason;
    info_.lParamInit = withHeader ? reinterpret_cast<LPARAM>(&header_) : 0;
    return Export<PFN_DrvDevicePropertySheets>("DrvDevicePropertySheets")(&info_, lParam);
  }

  DEVICEPROPERTYHEADER header_{sizeof(DEVICEPROPERTYHEADER), 0, nullptr, nullptr};
  // The values are set so that changes show: hComPropSheet 0x51, the recording callback,
  // lParamInit 0, UserData 0x99 and Result 0x42.
  PROPSHEETUI_INFO info_{sizeof(PROPSHEETUI_INFO), PROPSHEETUI_INFO_VERSION, PSUIINFO_UNICODE, 0,
                         reinterpret_cast<HANDLE>(0x51), RecordInsertion, 0, 0x99, 0x42};
};

TEST_F(DeviceSheetReasonsTest, InitInsertsTheSettingsPageAsFirstChild) {
  InstallDriver(UiDll::Real);
  header_.hPrinter = AddPrinter(u"Sheet Plotter 1");
  ASSERT_EQ(Call(PROPSHEETUI_REASON_INIT, 0), 1);
  // Result started at 0x42, so 0 here shows that INIT wrote it.
  EXPECT_EQ(info_.Result, 0u);
  ASSERT_EQ(inserted.calls, 1);
  EXPECT_EQ(inserted.function, static_cast<UINT>(CPSFUNC_INSERT_PSUIPAGEW));
  EXPECT_EQ(inserted.anchor, 0);
  EXPECT_EQ(inserted.insert.cbSize, 32);
  EXPECT_EQ(inserted.insert.Type, PSUIPAGEINSERT_PROPSHEETPAGE);
  EXPECT_EQ(inserted.insert.Mode, INSPSUIPAGE_MODE_FIRST_CHILD);
  EXPECT_EQ(inserted.page.dwSize, 96u);
  EXPECT_EQ(inserted.page.dwFlags, 0x28u);
  EXPECT_EQ(inserted.page.hInstance, reinterpret_cast<HINSTANCE>(module_));
  EXPECT_EQ(inserted.page.pszTemplate, MAKEINTRESOURCEW(IDD_DEVICE_SETTINGS));
  EXPECT_EQ(utf8(inserted.title), "Device settings") << "text 6140 of the printer's language";
  // The page's lParam carries the printer handle taken from the header.
  EXPECT_EQ(inserted.page.lParam, reinterpret_cast<LPARAM>(header_.hPrinter));
  EXPECT_NE(inserted.page.pfnDlgProc, nullptr);
  EXPECT_EQ(inserted.page.pfnCallback, nullptr);

  // With the callback answering 0, the same INIT must report failure.
  inserted.answer = 0;
  EXPECT_EQ(Call(PROPSHEETUI_REASON_INIT, 0), -1) << "no page inserted";
}

TEST_F(DeviceSheetReasonsTest, TitleFallsBackWithoutATranslatedText) {
  InstallDriver(UiDll::Full);
  ASSERT_EQ(Call(PROPSHEETUI_REASON_INIT, 0), 1);
  EXPECT_EQ(utf8(inserted.title), "Device Settings");
}

TEST_F(DeviceSheetReasonsTest, HeaderResultAndDestroy) {
  InstallDriver(UiDll::Missing);
  PROPSHEETUI_INFO_HEADER frame{};
  frame.cbSize = sizeof frame;
  // A nonnull title is preset so that the expected nullptr proves the module overwrote it.
  frame.pTitle = const_cast<LPWSTR>(u"caller's");
  EXPECT_EQ(Call(PROPSHEETUI_REASON_GET_INFO_HEADER, reinterpret_cast<LPARAM>(&frame)), 1);
  EXPECT_EQ(frame.Flags, 6);
  EXPECT_EQ(frame.pTitle, nullptr);
  EXPECT_EQ(frame.hInst, reinterpret_cast<HINSTANCE>(module_));
  EXPECT_EQ(frame.IconID, static_cast<ULONG_PTR>(IDI_DEVICE_SHEET));
  for (int icon : {IDI_DEVICE_SHEET, IDI_PRINTER}) {
    EXPECT_NE(LoadIconW(reinterpret_cast<HINSTANCE>(module_), MAKEINTRESOURCEW(icon)), nullptr) << icon;
  }
  // Without a header record to fill, the reason answers -1.
  EXPECT_EQ(Call(PROPSHEETUI_REASON_GET_INFO_HEADER, 0), -1);

  // No INIT ran here: a result for handle 0x66 is refused and Result keeps 0x42, while one for
  // nullptr is taken over.
  SETRESULT_INFO foreign{sizeof(SETRESULT_INFO), 0, reinterpret_cast<HANDLE>(0x66), CPSUI_OK};
  EXPECT_EQ(Call(PROPSHEETUI_REASON_SET_RESULT, reinterpret_cast<LPARAM>(&foreign)), -1);
  EXPECT_EQ(info_.Result, 0x42u);
  SETRESULT_INFO own{sizeof(SETRESULT_INFO), 0, nullptr, CPSUI_RESTARTWINDOWS};
  EXPECT_EQ(Call(PROPSHEETUI_REASON_SET_RESULT, reinterpret_cast<LPARAM>(&own)), 1);
  EXPECT_EQ(info_.Result, static_cast<ULONG_PTR>(CPSUI_RESTARTWINDOWS));

  // DESTROY clears UserData from the 0x99 it started with.
  EXPECT_EQ(Call(PROPSHEETUI_REASON_DESTROY, 1), 1);
  EXPECT_EQ(info_.UserData, 0u);
  // A reason the module does not handle answers -1.
  EXPECT_EQ(Call(PROPSHEETUI_REASON_GET_ICON, 0), -1);
}

TEST_F(DeviceSheetReasonsTest, MissingRecordsAnswerInvalidData) {
  InstallDriver(UiDll::Missing);
  // Clearing the error first shows that the module itself sets ERROR_INVALID_DATA.
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(Call(PROPSHEETUI_REASON_INIT, 0, false), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(Export<PFN_DrvDevicePropertySheets>("DrvDevicePropertySheets")(nullptr, 0), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  // Neither refused call reached the page insertion.
  EXPECT_EQ(inserted.calls, 0);
}

}  // namespace
