// The error dialog as the accounting DLL shows it: its own template and icons, its texts by number in the
// printer's language, driven through the modal driver.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/files.h"
#include "base/modules.h"
#include "base/resources.h"
#include "caldra_avail_info.h"
#include "error_dialog/error_message_ids.h"
#include "frame/caldra_dll_app.h"
#include "frame/error_dialogs.h"
#include "frame_test_support.h"
#include "module_dialogs/caldra_dialogs.h"
#include "testing/loopback_http_server.h"

namespace {

using frame_test::FramePrinterTest;
using frame_test::IsLoaded;
using frame_test::kGerman;
using winplat::ui::DialogSession;

std::vector<BYTE> IconBytes(HICON icon) {
  const auto object = winplat::icon_object(icon);
  return object && !object->images.empty() ? object->images.front().data : std::vector<BYTE>();
}

std::vector<BYTE> OwnIcon(int id) { return IconBytes(LoadIconW(CaldraInstance(), MAKEINTRESOURCEW(id))); }

// What the dialog showed; a hidden control's text stays empty.
struct Shown {
  std::u16string caption;
  std::u16string message;
  std::u16string whatToDo;
  std::u16string technical;
  bool checkBox = false;
  std::vector<BYTE> icon;
  HWND owner = nullptr;
};

// A script that reads the dialog into `shown` and presses OK.
winplat::ui::DialogScript ReadAndConfirm(Shown& shown) {
  return [&shown](DialogSession& session) {
    shown.caption = session.caption();
    shown.message = session.text(IDC_ERROR_MESSAGE);
    if (session.visible(IDC_ERROR_WHAT_TO_DO)) shown.whatToDo = session.text(IDC_ERROR_WHAT_TO_DO);
    if (session.visible(IDC_ERROR_TECHNICAL_INFO)) shown.technical = session.text(IDC_ERROR_TECHNICAL_INFO);
    shown.checkBox = session.visible(IDC_ERROR_CHECK_BOX);
    shown.icon = IconBytes(reinterpret_cast<HICON>(SendMessageW(session.item(IDC_ERROR_ICON), STM_GETICON, 0, 0)));
    shown.owner = GetWindow(session.handle(), GW_OWNER);
    session.ok();
  };
}

// The module's own dialogs in place of the stand-in that a program linking the code keeps.
class ShownErrorDialogTest : public FramePrinterTest {
 protected:
  void SetUp() override {
    FramePrinterTest::SetUp();
    previous_ = InstallDialogs(&CaldraDialogRequests());
  }
  void TearDown() override {
    InstallDialogs(previous_);
    FramePrinterTest::TearDown();
  }

  // The German language DLL whose every text is "de " and the text's id (the option dialogs' tests' fixture),
  // in place of the built one, which holds few texts of its own.
  void UseMarkedGermanTexts() const {
    entry_test::CopyTo(entry_test::TestModule("sheet_fixtures/jivfyklde.dll"), driverFolder_ + u"jivfyklde.dll");
  }

 private:
  DialogRequests* previous_ = nullptr;
};

TEST_F(ShownErrorDialogTest, LastErrorOfAFailedOpenShowsTheMappedRowInThePrintersLanguage) {
  UseMarkedGermanTexts();
  const struct {
    const char* what;
    std::u16string path;
    DWORD disposition;
    bool shown;  // a Windows error the map has no row for shows nothing
  } cases[] = {
      {"missing file", driverFolder_ + u"missing.xml", OPEN_EXISTING, true},
      {"missing folder", driverFolder_ + u"gone\\cache.xml", CREATE_ALWAYS, true},
      {"existing file", driverFolder_ + u"jivfykmui.dll", CREATE_NEW, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Shown shown;
    if (c.shown) driver().expect_dialog(ReadAndConfirm(shown));
    const HANDLE file = CreateFileW(c.path.c_str(), GENERIC_WRITE, 0, nullptr, c.disposition, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
    ASSERT_EQ(file, INVALID_HANDLE_VALUE);
    ShowLastErrorDialog(printer_, kGerman, nullptr);
    EXPECT_EQ(driver().scripts_left(), 0u);
    if (!c.shown) continue;
    // Row 1006: the component title and message, what to do and the technical line, no check box.
    EXPECT_EQ(shown.caption, u"Jiv FYK - de 6520");
    EXPECT_EQ(shown.message, u"de 6521");
    EXPECT_EQ(shown.whatToDo, u"de 6522");
    EXPECT_EQ(shown.technical, u"de 6523");
    EXPECT_FALSE(shown.checkBox);
    EXPECT_EQ(shown.icon, OwnIcon(IDI_ERROR_SIGN));
    EXPECT_EQ(shown.owner, nullptr);
  }
  // The language DLL went with the dialog, and the user-interface DLL was bound only to find it.
  EXPECT_FALSE(IsLoaded(u"jivfyklde.dll"));
  EXPECT_FALSE(IsLoaded(u"jivfykmui.dll"));
}

TEST_F(ShownErrorDialogTest, NotConfiguredOverTheAskingWindowShowsTheHostWithTheWarningIcon) {
  const HWND owner =
      CreateWindowExW(0, u"STATIC", u"accounting", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  Shown shown;
  driver().expect_dialog(ReadAndConfirm(shown));
  // The German DLL lacks these texts: the module's own English table gives them.
  const DialogAnswer answer = ShowErrorDialogOver(owner, printer_, kGerman, 1014, u"plotter1.example");
  EXPECT_EQ(answer.result, IDOK);
  EXPECT_EQ(answer.checkState, 0);
  EXPECT_EQ(shown.caption, u"Jiv FYK - Warning");
  EXPECT_EQ(shown.message, u"The accounting is not configured on plotter1.example.");
  EXPECT_EQ(shown.whatToDo, u"No accounting is required for printing.");
  EXPECT_EQ(shown.technical, u"");
  EXPECT_EQ(shown.owner, owner);
  ASSERT_FALSE(OwnIcon(IDI_WARNING_SIGN).empty());
  EXPECT_EQ(shown.icon, OwnIcon(IDI_WARNING_SIGN));
  EXPECT_NE(shown.icon, OwnIcon(IDI_ERROR_SIGN)) << "not the template's icon";
  DestroyWindow(owner);
}

// The built module installs its dialogs when it loads: its own failures show the dialog, while this program,
// which links the code without loading it as the DLL, keeps the stand-in.
class BuiltModuleErrorDialogTest : public FramePrinterTest {};

TEST_F(BuiltModuleErrorDialogTest, CorruptDefinitionShowsTheModulesDialog) {
  winplat::testing::LoopbackHttpServer server;
  server.expose_as("plotter.test");
  winplat::testing::HttpReply reply;
  reply.body = "\xff\xfe not text";
  server.serve("/servlet/LVDownloadFields", reply);
  const HMODULE module = LoadLibraryW(entry_test::Built("jivfykxml.dll").c_str());
  ASSERT_NE(module, nullptr) << GetLastError();
  using GetCaldraAvailInfoFunction = int(WINAPI*)(LPCWSTR, int, CaldraAvailInfo*, int, HANDLE);
  const auto getAvailInfo =
      reinterpret_cast<GetCaldraAvailInfoFunction>(GetProcAddress(module, "GetCaldraAvailInfo"));
  ASSERT_NE(getAvailInfo, nullptr);

  Shown shown;
  driver().expect_dialog(ReadAndConfirm(shown));
  CaldraAvailInfo info{};
  getAvailInfo(u"plotter.test", 0, &info, kGerman, printer_);
  EXPECT_EQ(driver().scripts_left(), 0u);
  EXPECT_EQ(shown.caption, u"Jiv FYK - Error managing the Advanced Accounting");
  EXPECT_EQ(shown.message, u"The accounting configuration is corrupted.");
  EXPECT_EQ(shown.whatToDo, u"Contact your Jiv Brannoc administrator.");
  EXPECT_EQ(shown.icon, OwnIcon(IDI_ERROR_SIGN));
  EXPECT_TRUE(FreeLibrary(module));

  // The program's own entry still answers with the stand-in: no dialog.
  ShowErrorDialog(printer_, kGerman, 1013, nullptr);
}

}  // namespace
