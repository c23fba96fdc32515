// Return in a dialog: a multi-line edit with ES_WANTRETURN takes it as a line break and the dialog stays; in a
// multi-line edit without the style it presses the default button, as in a single-line edit.

#include <gtest/gtest.h>

#include "demo_ids.h"
#include "ui/afxwin.h"
#include "ui_test_support.h"

namespace {

class WantReturn : public UiTest {};

TEST_F(WantReturn, OnlyAnEditThatWantsReturnKeepsIt) {
  CDialog dialog(IDD_DEMO);
  driver().expect_dialog([](winplat::ui::DialogSession& session) {
    const HWND name = session.item(IDC_NAME);
    const LONG_PTR style = GetWindowLongPtrW(name, GWL_STYLE);
    SetWindowLongPtrW(name, GWL_STYLE, style | ES_MULTILINE | ES_WANTRETURN);
    session.focus(IDC_NAME);
    session.type(IDC_NAME, u"one");
    session.press_key(VK_RETURN);
    EXPECT_FALSE(session.ended());
    session.press_char(u't');
    EXPECT_EQ(session.text(IDC_NAME), u"one\r\nt");

    SetWindowLongPtrW(name, GWL_STYLE, (style | ES_MULTILINE | ES_WANTRETURN | ES_READONLY));
    session.press_key(VK_RETURN);
    EXPECT_EQ(session.text(IDC_NAME), u"one\r\nt") << "a read-only edit takes Return but breaks nothing";
    EXPECT_FALSE(session.ended());

    SetWindowLongPtrW(name, GWL_STYLE, style | ES_MULTILINE);
    session.press_key(VK_RETURN);
    EXPECT_TRUE(session.ended()) << "without ES_WANTRETURN the default button is pressed";
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
}

}  // namespace
