/*
 * Checks the error dialog requests that ShowErrorDialog and ShowLastErrorDialog pass to the
 * recording dialogs. Each request names the code, the printer, the German index, the owner and
 * product kind 1, with no inserts and no check-box offer. The resource module is the
 * user-interface DLL only when the process already has it loaded, and the dialog code neither
 * loads it nor keeps a reference to it.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/files.h"
#include "base/modules.h"
#include "frame/error_dialogs.h"
#include "frame_test_support.h"

namespace {

using entry_test::RecordingDialogs;
using frame_test::FramePrinterTest;
using frame_test::kGerman;

class ErrorDialogsTest : public FramePrinterTest {
 protected:
  // The tests read the requests made by the calls from its `errors`, in call order.
  RecordingDialogs dialogs_;
};

void ExpectRequest(const ErrorDialogRequest& request, int errorCode, HANDLE printer, HMODULE resources, HWND owner) {
  EXPECT_EQ(request.errorCode, errorCode);
  EXPECT_EQ(request.productKind, 1);
  EXPECT_EQ(request.languageIndex, kGerman);
  EXPECT_EQ(request.printer, printer);
  EXPECT_EQ(request.resourceModule, resources);
  EXPECT_EQ(request.parent, owner);
  EXPECT_EQ(request.firstInsert, u"");
  EXPECT_EQ(request.secondInsert, u"");
  EXPECT_EQ(request.checkBoxOffer, 0);
}

TEST_F(ErrorDialogsTest, CodesOfTheTableWithTheLoadedUserInterfaceDllsResources) {
  // Loaded by the test itself, so the request's resource module can be compared with this handle.
  const HMODULE ui = LoadLibraryW((driverFolder_ + u"jivfykmui.dll").c_str());
  ASSERT_NE(ui, nullptr);
  const HWND owner =
      CreateWindowExW(0, u"STATIC", u"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  const struct {
    int code;
    HWND owner;
  } cases[] = {{1012, nullptr}, {1013, nullptr}, {1014, owner}, {1018, nullptr}};
  for (const auto& c : cases) ShowErrorDialog(printer_, kGerman, c.code, c.owner);
  ASSERT_EQ(dialogs_.errors.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].code);
    ExpectRequest(dialogs_.errors[i], cases[i].code, printer_, ui, cases[i].owner);
  }
  DestroyWindow(owner);
  FreeLibrary(ui);
  EXPECT_EQ(GetModuleHandleW(u"jivfykmui.dll"), nullptr) << "the dialog took no reference of its own";
}

TEST_F(ErrorDialogsTest, WithoutTheUserInterfaceDllInTheProcessNoResourceModule) {
  ShowErrorDialog(nullptr, kGerman, 1013, nullptr);
  ASSERT_EQ(dialogs_.errors.size(), 1u);
  ExpectRequest(dialogs_.errors[0], 1013, nullptr, nullptr, nullptr);
  EXPECT_EQ(GetModuleHandleW(u"jivfykmui.dll"), nullptr) << "never loaded for the dialog";
}

// The last error is taken before the request is built. Finding the unloaded user-interface DLL
// changes it to ERROR_MOD_NOT_FOUND, yet the request still carries ERROR_FILE_NOT_FOUND shifted
// left by 16 bits.
TEST_F(ErrorDialogsTest, LastErrorShiftedAlthoughBuildingTheRequestMakesFurtherCalls) {
  // Finding the user-interface DLL, which is not loaded, sets a last error of its own.
  const HANDLE file = CreateFileW((driverFolder_ + u"missing.xml").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_EQ(file, INVALID_HANDLE_VALUE);
  ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  ShowLastErrorDialog(printer_, kGerman, nullptr);
  ASSERT_EQ(dialogs_.errors.size(), 1u);
  ExpectRequest(dialogs_.errors[0], static_cast<int>(ERROR_FILE_NOT_FOUND << 16), printer_, nullptr, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND)) << "the search did change the last error";

  // A second code set directly shows the value is read afresh on each call.
  SetLastError(ERROR_ACCESS_DENIED);
  ShowLastErrorDialog(printer_, kGerman, nullptr);
  ASSERT_EQ(dialogs_.errors.size(), 2u);
  EXPECT_EQ(dialogs_.errors[1].errorCode, static_cast<int>(ERROR_ACCESS_DENIED << 16));
}

}  // namespace
