// The framework's dialogs: message maps, data exchange and validation, owner drawing reflected to the
// control's class, nested modal dialogs, timers and message boxes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_ids.h"
#include "ui/afxcmn.h"
#include "ui/afxwin.h"
#include "ui_test_support.h"

namespace {

// Handlers and tests append here in the order things happen. The vector is shared by every test
// and cleared in SetUp.
std::vector<std::string> dialog_events;

// An owner-drawn combo box whose items are colours.
class CSwatchCombo : public CComboBox {
 public:
  // Each item's data is its COLORREF, filled across the whole item rectangle. The edit part,
  // flagged ODS_COMBOBOXEDIT, is labelled "current"; list items read "item".
  void DrawItem(LPDRAWITEMSTRUCT draw) {
    CDC* dc = CDC::FromHandle(draw->hDC);
    CRect rect(draw->rcItem);
    dc->FillSolidRect(&rect, static_cast<COLORREF>(draw->itemData));
    dc->SetTextColor(RGB(0, 0, 0));
    dc->TextOut(rect.left + 2, rect.top, (draw->itemState & ODS_COMBOBOXEDIT) ? u"current" : u"item");
  }
};

class CConfirmDialog : public CDialog {
 public:
  CConfirmDialog(CWnd* parent) : CDialog(IDD_CONFIRM, parent) {}
};

class CDemoDialog : public CDialog {
 public:
  CDemoDialog() : CDialog(IDD_DEMO) {}

  // These values are loaded into the controls when the dialog starts. m_level 2 picks the third
  // radio of the group that starts at IDC_RADIO_LOW, which the first test sees as IDC_RADIO_HIGH.
  CString m_name = u"first";
  int m_enable = 1;
  int m_paper = 1;
  int m_level = 2;
  int m_copies = 3;
  CSwatchCombo m_swatch;
  CSpinButtonCtrl m_spin;

 protected:
  // The same list runs both ways: it loads when the dialog starts and saves on OK. Each DDV
  // follows the DDX it checks, so a failure can give the focus to that control.
  void DoDataExchange(CDataExchange* exchange) {
    // DDX_Control attaches the member objects to their controls. That is why the swatch and the
    // spin are set up only after CDialog::OnInitDialog.
    DDX_Control(exchange, IDC_SWATCH, m_swatch);
    DDX_Control(exchange, IDC_COPIES_SPIN, m_spin);
    DDX_Text(exchange, IDC_NAME, m_name);
    DDV_MaxChars(exchange, m_name, 8);
    DDX_Check(exchange, IDC_ENABLE, m_enable);
    DDX_CBIndex(exchange, IDC_PAPER, m_paper);
    DDX_Radio(exchange, IDC_RADIO_LOW, m_level);
    DDX_Text(exchange, IDC_COPIES, m_copies);
    DDV_MinMaxInt(exchange, m_copies, 1, 99);
  }

  BOOL OnInitDialog() {
    // The paper items must exist before CDialog::OnInitDialog runs the exchange, or DDX_CBIndex
    // would have no index 1 to select.
    CComboBox* paper = static_cast<CComboBox*>(GetDlgItem(IDC_PAPER));
    paper->AddString(u"A4");
    paper->AddString(u"A3");
    // Loading IDC_NAME here fires EN_CHANGE before the push_back below, which is why "EN_CHANGE
    // first" comes before "OnInitDialog".
    CDialog::OnInitDialog();
    m_spin.SetRange32(1, 99);
    // These calls pass colours, not text: the owner-drawn combo keeps each value as the item's
    // data.
    m_swatch.AddString(reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(RGB(255, 0, 0))));
    m_swatch.AddString(reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(RGB(0, 0, 255))));
    // Selects blue, the colour the owner-drawing test expects in the edit part.
    m_swatch.SetCurSel(1);
    // Id 7 is the one the tests name when they fire the timer.
    SetTimer(7, 1000, nullptr);
    dialog_events.push_back("OnInitDialog");
    // Returning TRUE leaves the focus to the dialog, which puts it on the first tab stop,
    // IDC_NAME.
    return TRUE;
  }

  afx_msg void OnNameChange() {
    CString text;
    GetDlgItemText(IDC_NAME, text);
    dialog_events.push_back("EN_CHANGE " + winplat::to_utf8(text.str()));
  }
  afx_msg void OnPaperChange() {
    dialog_events.push_back("CBN_SELCHANGE " +
                            std::to_string(static_cast<CComboBox*>(GetDlgItem(IDC_PAPER))->GetCurSel()));
  }
  afx_msg void OnDetails() {
    // Runs a nested modal dialog. DoModal returns IDOK (1) when the inner script presses OK, which
    // is recorded as "confirm 1".
    CConfirmDialog confirm(this);
    dialog_events.push_back("confirm " + std::to_string(confirm.DoModal()));
  }
  afx_msg void OnDeltaPos(NMHDR* header, LRESULT* result) {
    const auto* change = reinterpret_cast<NMUPDOWN*>(header);
    // iPos is the position before the change, so spinning up by 1 from 3 records "UDN_DELTAPOS 3
    // 1".
    dialog_events.push_back("UDN_DELTAPOS " + std::to_string(change->iPos) + " " + std::to_string(change->iDelta));
    *result = 0;
  }
  afx_msg void OnTimer(UINT_PTR id) { dialog_events.push_back("OnTimer " + std::to_string(id)); }
  afx_msg BOOL OnHelpInfo(HELPINFO* info) {
    dialog_events.push_back("OnHelpInfo " + std::to_string(info->iCtrlId));
    return TRUE;
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDemoDialog, CDialog)
  ON_EN_CHANGE(IDC_NAME, &CDemoDialog::OnNameChange)
  ON_CBN_SELCHANGE(IDC_PAPER, &CDemoDialog::OnPaperChange)
  ON_BN_CLICKED(IDC_DETAILS, &CDemoDialog::OnDetails)
  ON_NOTIFY(UDN_DELTAPOS, IDC_COPIES_SPIN, &CDemoDialog::OnDeltaPos)
  ON_WM_TIMER()
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

class FrameworkDialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    dialog_events.clear();
  }
};

TEST_F(FrameworkDialogTest, DataExchangeLoadsAndSavesEveryMember) {
  CDemoDialog dialog;
  // The script runs once the dialog is up. It checks the loaded values, changes every control and
  // presses OK, so the members are saved back.
  driver().expect_dialog([](winplat::ui::DialogSession& session) {
    EXPECT_EQ(utf8(session.text(IDC_NAME)), "first");
    EXPECT_TRUE(session.checked(IDC_ENABLE));
    EXPECT_EQ(session.current(IDC_PAPER), 1);
    EXPECT_TRUE(session.checked(IDC_RADIO_HIGH));
    EXPECT_EQ(utf8(session.text(IDC_COPIES)), "3");
    EXPECT_EQ(SendDlgItemMessageW(session.handle(), IDC_NAME, EM_GETLIMITTEXT, 0, 0), 8) << "DDV_MaxChars limits the edit";
    session.type(IDC_NAME, u"second");
    session.click(IDC_ENABLE);
    session.choose(IDC_PAPER, 0);
    session.click(IDC_RADIO_LOW);
    session.type(IDC_COPIES, u"12");
    session.ok();
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(utf8(dialog.m_name.str()), "second");
  EXPECT_EQ(dialog.m_enable, 0);
  EXPECT_EQ(dialog.m_paper, 0);
  EXPECT_EQ(dialog.m_level, 0);
  EXPECT_EQ(dialog.m_copies, 12);
  // After DoModal returns, the object no longer holds a window.
  EXPECT_EQ(dialog.m_hWnd, nullptr) << "the object lets go of its window when the dialog ends";
}

TEST_F(FrameworkDialogTest, FailedValidationKeepsTheDialogOpen) {
  CDemoDialog dialog;
  driver().expect_dialog([](winplat::ui::DialogSession& session) {
    // 150 fails DDV_MinMaxInt(1, 99). The dialog shows a message box, keeps running and moves the
    // focus back to the copies field.
    session.type(IDC_COPIES, u"150");
    session.ok();
    EXPECT_FALSE(session.ended());
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_COPIES) << "the failing control takes the focus";
    session.type(IDC_COPIES, u"99");
    session.ok();
  });
  // Answers the validation message box raised by the first OK.
  driver().expect_message_box(IDOK);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_copies, 99);
  ASSERT_EQ(driver().message_boxes().size(), 1u);
  EXPECT_EQ(utf8(driver().message_boxes()[0].text), "Please enter an integer between 1 and 99.");
}

TEST_F(FrameworkDialogTest, MessageMapHandlersHearNotificationsInOrder) {
  CDemoDialog dialog;
  driver().expect_dialog([](winplat::ui::DialogSession& session) {
    dialog_events.push_back("--");
    session.type(IDC_NAME, u"ab");
    session.choose(IDC_PAPER, 0);
    SendDlgItemMessageW(session.handle(), IDC_PAPER, CB_SETCURSEL, 1, 0);  // from code: nothing
    session.spin(IDC_COPIES_SPIN, 1);
    session.fire_timer(7);
    session.help(IDC_NAME);
    session.cancel();
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // Typing sends one change per character, so "ab" gives "EN_CHANGE a" and then "EN_CHANGE ab".
  // iCtrlId in the help event is the control's id, 1001 here.
  const std::vector<std::string> expected = {
      "EN_CHANGE first", "OnInitDialog", "--", "EN_CHANGE a", "EN_CHANGE ab", "CBN_SELCHANGE 0",
      "UDN_DELTAPOS 3 1", "OnTimer 7", "OnHelpInfo 1001"};
  EXPECT_EQ(dialog_events, expected);
}

TEST_F(FrameworkDialogTest, NestedModalDialogAnswersInsideTheOuterOne) {
  CDemoDialog dialog;
  driver().expect_dialog([](winplat::ui::DialogSession& session) {
    session.click(IDC_DETAILS);
    session.cancel();
  });
  // Scripts are used in the order dialogs open. This one answers the confirm dialog opened by the
  // click inside the first script.
  driver().expect_dialog([](winplat::ui::DialogSession& confirm) {
    EXPECT_EQ(utf8(confirm.text(IDC_NOTE)), "Really?");
    confirm.ok();
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_NE(std::find(dialog_events.begin(), dialog_events.end(), "confirm 1"), dialog_events.end());
}

TEST_F(FrameworkDialogTest, OwnerDrawingReachesTheControlClassAndIsRecorded) {
  CDemoDialog dialog;
  HWND swatch = nullptr;
  driver().expect_dialog([&](winplat::ui::DialogSession& session) {
    swatch = session.item(IDC_SWATCH);
    session.paint();
    session.cancel();
  });
  dialog.DoModal();
  const auto calls = winplat::ui::drawn_calls();
  // Only the fill and the text output of the edit part are recorded, in that order.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].operation, "FillSolidRect");
  EXPECT_EQ(calls[0].color, RGB(0, 0, 255)) << "the current item's data is its colour";
  EXPECT_EQ(calls[0].window, swatch);
  EXPECT_EQ(calls[1].operation, "TextOut");
  EXPECT_EQ(utf8(calls[1].text), "current");
  EXPECT_EQ(calls[1].rect.left, calls[0].rect.left + 2);
}

// Enter in the name field moves on instead of closing the dialog, as the product's dialogs do.
class CEnterDialog : public CDemoDialog {
 protected:
  // Returning TRUE swallows Enter in the name field before the dialog's own key handling, so the
  // default button is not pressed. Every other key and field falls through to the base class.
  BOOL PreTranslateMessage(MSG* message) {
    if (message->message == WM_KEYDOWN && message->wParam == VK_RETURN && GetFocus() == GetDlgItem(IDC_NAME)) {
      dialog_events.push_back("enter kept");
      GetDlgItem(IDC_ENABLE)->SetFocus();
      return TRUE;
    }
    return CDemoDialog::PreTranslateMessage(message);
  }
};

TEST_F(FrameworkDialogTest, KeysWalkTabStopsAndPressTheDefaultButton) {
  CEnterDialog dialog;
  driver().expect_dialog([](winplat::ui::DialogSession& session) {
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_NAME);
    session.press_key(VK_TAB);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_ENABLE);
    session.press_key(VK_TAB, true);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_NAME) << "Shift+Tab goes back";
    session.press_key(VK_RETURN);
    EXPECT_FALSE(session.ended());
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_ENABLE);
    // With the focus on IDC_ENABLE, the override lets Enter through, so it reaches the dialog and
    // presses OK.
    session.press_key(VK_RETURN);  // the default button: OK
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(std::count(dialog_events.begin(), dialog_events.end(), "enter kept"), 1);

  CDemoDialog escaped;
  driver().expect_dialog([](winplat::ui::DialogSession& session) { session.press_key(VK_ESCAPE); });
  EXPECT_EQ(escaped.DoModal(), IDCANCEL);
}

TEST_F(FrameworkDialogTest, CStringFormatsAndEdits) {
  struct Case {
    CString formatted;
    const char* expected;
  };
  auto format = [](LPCWSTR pattern, auto... values) {
    CString text;
    text.Format(pattern, values...);
    return text;
  };
  // In this wide format %S takes a narrow string and %I64d a 64-bit value: 1<<40 is 1099511627776.
  const Case cases[] = {
      {format(u"%d/%u/%x/%X", -5, 7u, 255u, 255u), "-5/7/ff/FF"},
      {format(u"[%5d][%-4d][%05d]", 42, 7, 3), "[   42][7   ][00003]"},
      {format(u"%s and %S", u"wide", "narrow"), "wide and narrow"},
      {format(u"%c%c %.2f %%", u'o', u'k', 2.5), "ok 2.50 %"},
      {format(u"%I64d %ld", static_cast<long long>(1) << 40, 9), "1099511627776 9"},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8(c.formatted.str()), c.expected);
  CString text(u"  Paper: A4  ");
  text.Trim();
  EXPECT_EQ(utf8(text.str()), "Paper: A4");
  // After Trim the text is "Paper: A4", so ':' sits at index 5 and Mid(7) skips "Paper: ".
  EXPECT_EQ(text.Find(u':'), 5);
  EXPECT_EQ(utf8(text.Mid(7).str()), "A4");
  // Replace returns the number of replacements it made, here 1.
  EXPECT_EQ(text.Replace(u"A4", u"A3"), 1);
  EXPECT_EQ(text.CompareNoCase(u"PAPER: a3"), 0);
}

}  // namespace
