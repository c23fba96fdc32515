// A dialog's default button named at run time (DM_SETDEFID) is the one DM_GETDEFID answers and the one Enter
// presses; before one is named the dialog answers none and Enter finds the button of default style.

#include <gtest/gtest.h>

#include <vector>

#include "demo_ids.h"
#include "ui/afxwin.h"
#include "ui/winuser.h"
#include "ui_test_support.h"

namespace {

// Records the buttons pressed; only OK and Cancel end it.
class PressRecorder : public CDialog {
 public:
  PressRecorder() : CDialog(IDD_DEMO) {}
  std::vector<int> pressed;

 protected:
  BOOL OnCommand(WPARAM wparam, LPARAM lparam) override {
    if (HIWORD(wparam) == BN_CLICKED) pressed.push_back(LOWORD(wparam));
    return CDialog::OnCommand(wparam, lparam);
  }
};

using DialogDefaultIdTest = UiTest;

TEST_F(DialogDefaultIdTest, TheNamedDefaultButtonIsAnsweredAndPressedByEnter) {
  PressRecorder dialog;
  LRESULT before = -1;
  LRESULT named = -1;
  LRESULT after = -1;
  driver().expect_dialog([&](winplat::ui::DialogSession& s) {
    before = SendMessageW(s.handle(), DM_GETDEFID, 0, 0);
    named = SendMessageW(s.handle(), DM_SETDEFID, IDC_DETAILS, 0);
    after = SendMessageW(s.handle(), DM_GETDEFID, 0, 0);
    s.focus(IDC_NAME);
    s.press_key(VK_RETURN);
    SendMessageW(s.handle(), DM_SETDEFID, IDOK, 0);
    s.press_key(VK_RETURN);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);

  EXPECT_EQ(LOWORD(before), IDOK) << "the template's default push button";
  EXPECT_EQ(HIWORD(before), DC_HASDEFID);
  EXPECT_EQ(named, TRUE);
  EXPECT_EQ(LOWORD(after), IDC_DETAILS);
  EXPECT_EQ(HIWORD(after), DC_HASDEFID);
  EXPECT_EQ(dialog.pressed, (std::vector<int>{IDC_DETAILS, IDOK}));
}

}  // namespace
