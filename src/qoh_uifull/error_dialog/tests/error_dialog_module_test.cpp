// The error dialog in a module built from its own sources alone, as a module other than jivfykmui.dll carries it.

#include <gtest/gtest.h>

#include <string>

#include "base/modules.h"
#include "base/resources.h"
#include "error_dialog/error_definitions.h"
#include "error_dialog/error_message_ids.h"
#include "ui_test_support.h"

namespace {

using ShowModuleErrorFn = int (*)(HWND parent, int code, LPCWSTR firstInsert, int checkBoxOffer, int* checkState);

class ErrorDialogModuleTest : public UiTest {
 protected:
  // Loads the fixture module from the test binary folder. A failed load stops the test with the
  // Windows error code, so TearDown has to accept a null handle.
  void SetUp() override {
    UiTest::SetUp();
    const auto path = winplat::testing::test_bin_dir() / "error_dialog_fixture" / "error_dialog_fixture.dll";
    module_ = LoadLibraryW(winplat::to_windows_path(path).c_str());
    ASSERT_NE(module_, nullptr) << GetLastError();
  }
  void TearDown() override {
    if (module_ != nullptr) {
      EXPECT_TRUE(FreeLibrary(module_));
    }
    UiTest::TearDown();
  }
  HMODULE module_ = nullptr;
};

TEST_F(ErrorDialogModuleTest, ModuleShowsTheDialogWithItsOwnTextsAndIcons) {
  // The export is found by name and called through ShowModuleErrorFn, so that alias must match the
  // export's parameters.
  const auto show = reinterpret_cast<ShowModuleErrorFn>(GetProcAddress(module_, "ShowModuleError"));
  ASSERT_NE(show, nullptr);
  std::u16string caption;
  std::u16string technical;
  HICON icon = nullptr;
  // The script runs while the dialog is modal: it reads the caption, technical line and icon,
  // ticks the box and presses OK. So DoModal answers IDOK and checkState comes back 1.
  driver().expect_dialog([&](winplat::ui::DialogSession& session) {
    caption = session.caption();
    technical = session.text(IDC_ERROR_TECHNICAL_INFO);
    icon = reinterpret_cast<HICON>(SendMessageW(session.item(IDC_ERROR_ICON), STM_GETICON, 0, 0));
    session.click(IDC_ERROR_CHECK_BOX);
    session.ok();
  });
  int checkState = -1;
  EXPECT_EQ(show(nullptr, 1000, u"plotter1", 1, &checkState), IDOK);
  EXPECT_EQ(checkState, 1);
  EXPECT_EQ(utf8(caption), "Setup - Error communicating with the printer");
  EXPECT_EQ(utf8(technical), "If the error persists, contact your administrator. There may be a problem with the DNS.");
  // Icons are compared by the bytes of their first image rather than by handle, so equal pictures
  // from separate loads still match.
  const auto shown = winplat::icon_object(icon);
  const auto own = winplat::icon_object(LoadIconW(module_, MAKEINTRESOURCEW(IDI_ERROR_SIGN)));
  ASSERT_TRUE(shown && own);
  EXPECT_EQ(shown->images.front().data, own->images.front().data);
}

TEST_F(ErrorDialogModuleTest, ModuleCarriesEveryTextOfTheTable) {
  const auto has = [&](int id) {
    const WCHAR* text = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the resource itself and returns its
    // length, so nothing is copied and an absent id gives 0.
    return LoadStringW(module_, static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&text), 0) > 0;
  };
  for (const ErrorDefinition& row : ErrorDefinitions()) {
    for (const int id : {row.titleId, row.messageId, row.whatToDoId, row.technicalInfoId, row.checkBoxId}) {
      // Id 0 marks a part the row lacks, so only nonzero ids are required to load.
      if (id != 0) {
        EXPECT_TRUE(has(id)) << "code " << row.code << " text " << id;
      }
    }
  }
  // Two ids outside the table must load as well, while 3058 must not; that last check stands for
  // the rest of the catalogue.
  EXPECT_TRUE(has(6514));
  EXPECT_TRUE(has(6510));
  EXPECT_FALSE(has(3058)) << "and nothing else of the catalogue";
}

}  // namespace
