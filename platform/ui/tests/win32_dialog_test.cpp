// Dialogs through the Windows calls: templates from resources, control state, synchronous notifications,
// the modal driver and the text rendering.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_ids.h"
#include "base/memory.h"
#include "ui/commctrl.h"
#include "ui/winuser.h"
#include "ui_test_support.h"

namespace {

// Each of demo_proc's messages is logged here as text. It is cleared in SetUp, and some scripts
// clear it again to drop the messages from the dialog's start.
std::vector<std::string> dialog_heard;

// A notification code means something only for its control's class, so the table is chosen by
// control id. Codes not found fall back to "BN_CLICKED" or the number.
std::string code_name(int id, int code) {
  static const std::pair<int, const char*> edit_codes[] = {{EN_CHANGE, "EN_CHANGE"}, {EN_UPDATE, "EN_UPDATE"},
                                                           {EN_SETFOCUS, "EN_SETFOCUS"}, {EN_KILLFOCUS, "EN_KILLFOCUS"},
                                                           {EN_MAXTEXT, "EN_MAXTEXT"}};
  static const std::pair<int, const char*> combo_codes[] = {
      {CBN_SELCHANGE, "CBN_SELCHANGE"}, {CBN_SETFOCUS, "CBN_SETFOCUS"},   {CBN_KILLFOCUS, "CBN_KILLFOCUS"},
      {CBN_EDITCHANGE, "CBN_EDITCHANGE"}, {CBN_EDITUPDATE, "CBN_EDITUPDATE"}, {CBN_DROPDOWN, "CBN_DROPDOWN"},
      {CBN_CLOSEUP, "CBN_CLOSEUP"},     {CBN_SELENDOK, "CBN_SELENDOK"}};
  const bool combo = id == IDC_PAPER || id == IDC_MEDIA || id == IDC_SWATCH;
  const bool edit = id == IDC_NAME || id == IDC_COPIES;
  if (edit) {
    for (const auto& [value, name] : edit_codes) {
      if (value == code) return name;
    }
  }
  if (combo) {
    for (const auto& [value, name] : combo_codes) {
      if (value == code) return name;
    }
  }
  return code == BN_CLICKED ? "BN_CLICKED" : std::to_string(code);
}

// This serves both IDD_DEMO and the nested IDD_CONFIRM. Both end through the same WM_COMMAND
// branch, so each answers 77 on OK.
INT_PTR CALLBACK demo_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      // lparam is the value given to DialogBoxParamW. Example: 42 logs "WM_INITDIALOG 42".
      dialog_heard.push_back("WM_INITDIALOG " + std::to_string(lparam));
      SendDlgItemMessageW(dialog, IDC_PAPER, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"A4"));
      SendDlgItemMessageW(dialog, IDC_PAPER, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"A3"));
      // The items go in as A4 then A3, and the rendering keeps that order, so index 1 selects
      // "A3".
      SendDlgItemMessageW(dialog, IDC_PAPER, CB_SETCURSEL, 1, 0);
      SetDlgItemTextW(dialog, IDC_NAME, u"first");
      SendDlgItemMessageW(dialog, IDC_COPIES_SPIN, UDM_SETRANGE32, 1, 99);
      // The range is set before the position. The buddy edit then shows "3".
      SendDlgItemMessageW(dialog, IDC_COPIES_SPIN, UDM_SETPOS32, 0, 3);
      // EM_LIMITTEXT limits typing to 8 characters. ProgramChangesNotifyLikeWindows shows that
      // text set by code is kept whole.
      SendDlgItemMessageW(dialog, IDC_NAME, EM_LIMITTEXT, 8, 0);
      // Answering TRUE lets the dialog manager focus the first tab stop, which is IDC_NAME.
      return TRUE;
    case WM_COMMAND:
      dialog_heard.push_back("WM_COMMAND " + std::to_string(LOWORD(wparam)) + " " +
                             code_name(LOWORD(wparam), HIWORD(wparam)));
      // OK ends with 77 and Cancel with 0. The tests' expected DialogBoxParamW results depend on
      // these values.
      if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) EndDialog(dialog, LOWORD(wparam) == IDOK ? 77 : 0);
      if (LOWORD(wparam) == IDC_DETAILS) {
        // This runs modally inside the outer WM_COMMAND, so the second queued script answers it
        // before this line logs the result.
        const INT_PTR answer = DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_CONFIRM), dialog, demo_proc, 5);
        dialog_heard.push_back("nested answered " + std::to_string(answer));
      }
      return TRUE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (header->code == UDN_DELTAPOS) {
        const auto* change = reinterpret_cast<const NMUPDOWN*>(lparam);
        dialog_heard.push_back("UDN_DELTAPOS " + std::to_string(change->iPos) + " " + std::to_string(change->iDelta));
        // Refuses to go past 4.
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, change->iPos + change->iDelta > 4);
      }
      // Answering TRUE makes the dialog manager return DWLP_MSGRESULT as the notification's
      // result.
      return TRUE;
    }
    case WM_VSCROLL:
      // This logs the scroll code and the position. Example: "WM_VSCROLL 4 4" is SB_THUMBPOSITION
      // at 4, and "WM_VSCROLL 8 4" is SB_ENDSCROLL.
      dialog_heard.push_back("WM_VSCROLL " + std::to_string(LOWORD(wparam)) + " " + std::to_string(HIWORD(wparam)));
      return TRUE;
  }
  // FALSE leaves every other message to the default dialog processing.
  return FALSE;
}

class Win32DialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    dialog_heard.clear();
  }
};

TEST_F(Win32DialogTest, TemplateBuildsTheControlsWithTheirState) {
  std::string rendering;
  driver().expect_dialog([&](winplat::ui::DialogSession& dialog) {
    EXPECT_EQ(utf8(dialog.caption()), "Demo settings");
    EXPECT_EQ(utf8(dialog.text(IDC_NAME)), "first");
    EXPECT_EQ(utf8(dialog.text(IDC_PAPER)), "A3");
    EXPECT_EQ(dialog.current(IDC_PAPER), 1);
    EXPECT_EQ(utf8(dialog.text(IDC_COPIES)), "3") << "the up-down shows its position in its buddy";
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_NAME) << "the first tab stop has the focus";
    rendering = dialog.render();
    dialog.cancel();
  });
  // Cancel ends with 0. The rendering marks the current combo item with "*".
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_DEMO), nullptr, demo_proc, 42), 0);
  EXPECT_NE(rendering.find("dialog 100 \"Demo settings\""), std::string::npos) << rendering;
  EXPECT_NE(rendering.find("edit 1001 \"first\" limit 8"), std::string::npos) << rendering;
  EXPECT_NE(rendering.find("combo box (drop-down list) 1003 \"A3\" current 1 items: \"A4\" *\"A3\""), std::string::npos)
      << rendering;
  EXPECT_NE(rendering.find("up-down 1005 \"\" pos 3 range 1..99"), std::string::npos) << rendering;
  EXPECT_NE(rendering.find("radio button 1007 \"Low\" [ ]"), std::string::npos) << rendering;
  EXPECT_EQ(dialog_heard.front(), "WM_INITDIALOG 42");
}

TEST_F(Win32DialogTest, NotificationsFollowWindowsOrder) {
  driver().expect_dialog([&](winplat::ui::DialogSession& dialog) {
    dialog_heard.clear();
    dialog.type(IDC_NAME, u"ab");
    dialog.choose(IDC_PAPER, 0);
    dialog.click(IDC_ENABLE);
    dialog.ok();
  });
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_DEMO), nullptr, demo_proc, 0), 77);
  // Each typed character gives EN_UPDATE before EN_CHANGE. Choosing in the combo moves the focus
  // first and then runs the drop-down sequence. OK arrives as id 1.
  const std::vector<std::string> expected = {
      "WM_COMMAND 1001 EN_UPDATE",     "WM_COMMAND 1001 EN_CHANGE",    "WM_COMMAND 1001 EN_UPDATE",
      "WM_COMMAND 1001 EN_CHANGE",     "WM_COMMAND 1001 EN_KILLFOCUS", "WM_COMMAND 1003 CBN_SETFOCUS",
      "WM_COMMAND 1003 CBN_DROPDOWN",  "WM_COMMAND 1003 CBN_SELCHANGE", "WM_COMMAND 1003 CBN_SELENDOK",
      "WM_COMMAND 1003 CBN_CLOSEUP",   "WM_COMMAND 1003 CBN_KILLFOCUS", "WM_COMMAND 1002 BN_CLICKED",
      "WM_COMMAND 1 BN_CLICKED"};
  EXPECT_EQ(dialog_heard, expected);
}

TEST_F(Win32DialogTest, ProgramChangesNotifyLikeWindows) {
  driver().expect_dialog([&](winplat::ui::DialogSession& dialog) {
    dialog_heard.clear();
    // Setting an edit's text reports the change; selecting a combo item from code reports nothing.
    SetDlgItemTextW(dialog.handle(), IDC_NAME, u"set by code that is longer than the limit");
    SendDlgItemMessageW(dialog.handle(), IDC_PAPER, CB_SETCURSEL, 0, 0);
    CheckDlgButton(dialog.handle(), IDC_ENABLE, BST_CHECKED);
    EXPECT_EQ(utf8(dialog.text(IDC_NAME)), "set by code that is longer than the limit");
    EXPECT_TRUE(dialog.checked(IDC_ENABLE));
    dialog.cancel();
  });
  DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_DEMO), nullptr, demo_proc, 0);
  // Pressing Cancel takes the focus away from the edit.
  const std::vector<std::string> expected = {"WM_COMMAND 1001 EN_UPDATE", "WM_COMMAND 1001 EN_CHANGE",
                                             "WM_COMMAND 1001 EN_KILLFOCUS", "WM_COMMAND 2 BN_CLICKED"};
  EXPECT_EQ(dialog_heard, expected);
}

TEST_F(Win32DialogTest, TypingHonoursLimitAndStyle) {
  driver().expect_dialog([&](winplat::ui::DialogSession& dialog) {
    // Nine characters against a limit of 8 drop the last one and send EN_MAXTEXT.
    dialog.type(IDC_NAME, u"123456789");
    EXPECT_EQ(utf8(dialog.text(IDC_NAME)), "12345678");
    dialog.type(IDC_COPIES, u"4x2");
    // The copies edit drops the "x", so only digits are kept.
    EXPECT_EQ(utf8(dialog.text(IDC_COPIES)), "42");
    dialog.cancel();
  });
  DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_DEMO), nullptr, demo_proc, 0);
  EXPECT_NE(std::find(dialog_heard.begin(), dialog_heard.end(), "WM_COMMAND 1001 EN_MAXTEXT"), dialog_heard.end());
}

TEST_F(Win32DialogTest, RadioGroupAndUpDownAskTheParentFirst) {
  driver().expect_dialog([&](winplat::ui::DialogSession& dialog) {
    dialog.click(IDC_RADIO_LOW);
    dialog.click(IDC_RADIO_HIGH);
    EXPECT_FALSE(dialog.checked(IDC_RADIO_LOW));
    EXPECT_TRUE(dialog.checked(IDC_RADIO_HIGH));
    dialog_heard.clear();
    // The first spin goes from 3 to 4. The parent allows it, so the buddy updates and two
    // WM_VSCROLL messages follow. The second spin is refused at UDN_DELTAPOS, and nothing else is
    // sent.
    dialog.spin(IDC_COPIES_SPIN, 1);
    dialog.spin(IDC_COPIES_SPIN, 1);  // refused: past 4
    EXPECT_EQ(dialog.current(IDC_COPIES_SPIN), 4);
    EXPECT_EQ(utf8(dialog.text(IDC_COPIES)), "4");
    dialog.cancel();
  });
  DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_DEMO), nullptr, demo_proc, 0);
  const std::vector<std::string> expected = {"UDN_DELTAPOS 3 1",         "WM_COMMAND 1004 EN_UPDATE",
                                             "WM_COMMAND 1004 EN_CHANGE", "WM_VSCROLL 4 4",
                                             "WM_VSCROLL 8 4",            "UDN_DELTAPOS 4 1",
                                             "WM_COMMAND 2 BN_CLICKED"};
  EXPECT_EQ(dialog_heard, expected);
}

TEST_F(Win32DialogTest, UpDownShowsAndReadsItsBuddy) {
  driver().expect_dialog([](winplat::ui::DialogSession& dialog) {
    const HWND spin = dialog.item(IDC_COPIES_SPIN);
    SendMessageW(spin, UDM_SETRANGE32, 0, 5000);
    SendMessageW(spin, UDM_SETPOS32, 0, 1234);
    // 1234 is shown with a separator as "1,234", yet it still reads back as 1234 without an error.
    EXPECT_EQ(utf8(dialog.text(IDC_COPIES)), "1,234") << "thousands separators unless UDS_NOTHOUSANDS";
    BOOL error = TRUE;
    EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 1234);
    EXPECT_FALSE(error);
    dialog.type(IDC_COPIES, u"");
    // UDM_GETPOS reports errors in its high word. An empty buddy sets it to 1.
    EXPECT_EQ(HIWORD(SendMessageW(spin, UDM_GETPOS, 0, 0)), 1) << "an empty buddy is an error";
    dialog.type(IDC_COPIES, u"9999");
    SendMessageW(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error));
    // 9999 is above the 5000 maximum set above.
    EXPECT_TRUE(error) << "out of range";
    SendMessageW(spin, UDM_SETBASE, 16, 0);
    SendMessageW(spin, UDM_SETPOS32, 0, 255);
    // In base 16 the buddy shows "0xFF" and still reads back as 255.
    EXPECT_EQ(utf8(dialog.text(IDC_COPIES)), "0xFF");
    EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), 255);
    dialog.cancel();
  });
  DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_DEMO), nullptr, demo_proc, 0);
}

TEST_F(Win32DialogTest, NestedDialogsAnswerInOrder) {
  // Scripts are used in queue order: this one answers the outer dialog, and the next one answers
  // the confirm dialog opened by the IDC_DETAILS click.
  driver().expect_dialog([&](winplat::ui::DialogSession& dialog) {
    dialog.click(IDC_DETAILS);
    dialog.ok();
  });
  driver().expect_dialog([&](winplat::ui::DialogSession& confirm) {
    EXPECT_EQ(utf8(confirm.caption()), "Confirm");
    EXPECT_FALSE(IsWindowEnabled(GetParent(confirm.handle()))) << "the owner is disabled while its dialog runs";
    confirm.ok();
  });
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_DEMO), nullptr, demo_proc, 0), 77);
  EXPECT_NE(std::find(dialog_heard.begin(), dialog_heard.end(), "nested answered 77"), dialog_heard.end());
}

TEST_F(Win32DialogTest, UnansweredDialogEndsWithAClearError) {
  // This script ends without closing the dialog, so DialogBoxParamW answers -1 and the driver
  // records an error. The next dialog has no script at all.
  driver().expect_dialog([](winplat::ui::DialogSession& dialog) { dialog.type(IDC_NAME, u"x"); });
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_DEMO), nullptr, demo_proc, 0), -1);
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_CONFIRM), nullptr, demo_proc, 0), -1);
  const auto errors = driver().errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("left without an answer"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("edit 1001 \"x\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("no script"), std::string::npos) << errors[1];
  EXPECT_NE(errors[1].find("\"Confirm\""), std::string::npos) << errors[1];
  // The reset clears the two expected errors, so TearDown does not report them as failures.
  driver().reset();
}

TEST_F(Win32DialogTest, MessageBoxesTakeScriptedAnswers) {
  driver().expect_message_box(IDNO);
  EXPECT_EQ(MessageBoxW(nullptr, u"Delete the profile?", u"Profiles", MB_YESNO | MB_ICONWARNING), IDNO);
  const auto boxes = driver().message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(utf8(boxes[0].text), "Delete the profile?");
  EXPECT_EQ(utf8(boxes[0].caption), "Profiles");
  EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONWARNING);
  // A message box with no scripted answer returns 0 and adds one driver error.
  EXPECT_EQ(MessageBoxW(nullptr, u"Unexpected", nullptr, MB_OK), 0);
  ASSERT_EQ(driver().errors().size(), 1u);
  driver().reset();
}

TEST_F(Win32DialogTest, WindowPropertiesHoldMemoryBlocksByNameOrAtom) {
  driver().expect_dialog([](winplat::ui::DialogSession& dialog) {
    const HWND window = dialog.handle();
    const HGLOBAL block = GlobalAlloc(GMEM_FIXED, 16);
    // A property name is stored without regard to case. An atom made with MAKEINTRESOURCEW is a
    // separate key.
    EXPECT_TRUE(SetPropW(window, u"PageData", block));
    EXPECT_TRUE(SetPropW(window, MAKEINTRESOURCEW(0xC001), reinterpret_cast<HANDLE>(7)));
    EXPECT_EQ(GetPropW(window, u"pagedata"), block) << "names compare without case";
    EXPECT_EQ(GetPropW(window, MAKEINTRESOURCEW(0xC001)), reinterpret_cast<HANDLE>(7));
    // RemovePropW hands back the stored handle. Freeing the block stays with the caller, and
    // GlobalFree answers null on success.
    EXPECT_EQ(RemovePropW(window, u"PAGEDATA"), block);
    EXPECT_EQ(GetPropW(window, u"PageData"), nullptr);
    EXPECT_EQ(GlobalFree(block), nullptr);
    // 0x4 is not a window, so SetPropW fails and sets the last error.
    EXPECT_FALSE(SetPropW(reinterpret_cast<HWND>(0x4), u"x", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    dialog.cancel();
  });
  DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_DEMO), nullptr, demo_proc, 0);
}

TEST_F(Win32DialogTest, MissingTemplateFailsWithTheResourceError) {
  // No resource 999 exists, so the call answers -1 with ERROR_RESOURCE_NAME_NOT_FOUND.
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(999), nullptr, demo_proc, 0), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

}  // namespace
