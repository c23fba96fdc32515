// Keys posted to a modal dialog take the dialog's keyboard handling: Tab walks the z-order, Escape cancels;
// the system's close command closes through Cancel unless the dialog keeps WM_CLOSE for itself.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_ids.h"
#include "ui/afxwin.h"
#include "ui/winuser.h"
#include "ui_test_support.h"

namespace {

void post_key(HWND dialog, UINT key) {
  // As a program posts a key press and release: a repeat count of 1.
  PostMessageW(dialog, WM_KEYDOWN, key, 1);
  PostMessageW(dialog, WM_KEYUP, key, 1);
}

// Lets the dialog's loop take what was posted.
void serve(winplat::ui::DialogSession& session) { session.wait_until([] { return true; }, "the posted keys"); }

using DialogKeysTest = UiTest;

TEST_F(DialogKeysTest, APostedTabMovesTheFocusAlongTheZOrder) {
  struct Step {
    int focus_before;  // 0: no control has the focus
    int focus_after;
  };
  // Details on top, Cancel right below it: the rest keep their template order after them.
  const Step steps[] = {{0, IDC_DETAILS}, {IDC_DETAILS, IDCANCEL}, {IDCANCEL, IDC_NAME}, {IDC_NAME, IDC_ENABLE}};
  CDialog dialog(IDD_DEMO);
  driver().expect_dialog([&](winplat::ui::DialogSession& session) {
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE;
    ASSERT_TRUE(SetWindowPos(session.item(IDC_DETAILS), HWND_TOP, 0, 0, 0, 0, keep));
    ASSERT_TRUE(SetWindowPos(session.item(IDCANCEL), session.item(IDC_DETAILS), 0, 0, 0, 0, keep));
    for (const Step& step : steps) {
      SetFocus(step.focus_before ? session.item(step.focus_before) : nullptr);
      post_key(session.handle(), VK_TAB);
      serve(session);
      EXPECT_EQ(GetDlgCtrlID(GetFocus()), step.focus_after) << "from " << step.focus_before;
    }
    EXPECT_FALSE(session.ended());
    session.cancel();
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// A dialog that keeps the close request for itself, as a wizard that must not be closed does.
class CKeepOpenDialog : public CDialog {
 public:
  CKeepOpenDialog() : CDialog(IDD_DEMO) {}
  int closes = 0;

 protected:
  afx_msg void OnClose() { ++closes; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CKeepOpenDialog, CDialog)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

TEST_F(DialogKeysTest, EscapeAndTheCloseCommandEndTheDialogThroughCancel) {
  enum class Ending { posted_escape, close_command, close_command_by_keyboard };
  struct Case {
    Ending ending;
    bool keeps_close;
    bool ends;
  };
  const Case cases[] = {
      {Ending::posted_escape, false, true},
      {Ending::posted_escape, true, true},  // Escape presses Cancel; it never asks to close
      {Ending::close_command, false, true},
      {Ending::close_command_by_keyboard, false, true},  // the low four bits are the system's own
      {Ending::close_command, true, false},
  };
  for (const Case& c : cases) {
    CKeepOpenDialog keeping;
    CDialog plain(IDD_DEMO);
    CDialog& dialog = c.keeps_close ? keeping : plain;
    driver().expect_dialog([&](winplat::ui::DialogSession& session) {
      switch (c.ending) {
        case Ending::posted_escape:
          post_key(session.handle(), VK_ESCAPE);
          break;
        case Ending::close_command:
          SendMessageW(session.handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
          break;
        case Ending::close_command_by_keyboard:
          SendMessageW(session.handle(), WM_SYSCOMMAND, SC_CLOSE | 2, 0);
          break;
      }
      serve(session);
      EXPECT_EQ(session.ended(), c.ends) << static_cast<int>(c.ending) << " keeps " << c.keeps_close;
      if (!session.ended()) session.click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), c.ends ? IDCANCEL : IDOK);
    EXPECT_EQ(keeping.closes, c.keeps_close && c.ending != Ending::posted_escape ? 1 : 0);
  }
}

}  // namespace
