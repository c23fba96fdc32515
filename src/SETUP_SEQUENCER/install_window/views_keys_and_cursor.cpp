// The install window's keyboard, cursor and Refresh tooltip: Enter never ends the wizard, it acts on the
// control that has the focus; the Refresh and Help buttons show the hand, a busy window the wait cursor.

#include "install_window/install_window_ids.h"
#include "install_window/views.h"

namespace {

// The id of the dialog's control that holds (or contains) `focus`; 0 for none.
int FocusedControl(HWND dialog, HWND focus) {
  while (focus && GetParent(focus) != dialog) focus = GetParent(focus);
  return focus ? GetDlgCtrlID(focus) : 0;
}

}  // namespace

BOOL CViews::PreTranslateMessage(MSG* message) {
  if (message->message != WM_KEYDOWN || message->wParam != VK_RETURN) return CWizardWindow::PreTranslateMessage(message);
  OnEnterKey(FocusedControl(m_hWnd, ::GetFocus()));
  return TRUE;
}

void CViews::OnEnterKey(int control) {
  CloseRefreshTooltip();
  if (AnswerPending()) return;
  switch (control) {
    case IDC_WIZ_NEXT:
    case IDC_WIZ_HELP:
    case IDC_WIZ_REFRESH:
    case IDC_WIZ_LIST:
      GoOnByEnter();
      break;
    case IDC_WIZ_CANCEL:
      OnCancelClicked();
      break;
    case IDC_WIZ_BACK:
      OnBackClicked();
      break;
    case IDC_WIZ_CHOICE1:
      ActThenGoOnByEnter(&CViews::OnChoice1Clicked);
      break;
    case IDC_WIZ_CHOICE2:
      ActThenGoOnByEnter(&CViews::OnChoice2Clicked);
      break;
    case IDC_WIZ_CHOICE3:
      ActThenGoOnByEnter(&CViews::OnChoice3Clicked);
      break;
    case IDC_WIZ_SHARE_YES:
      ActThenGoOnByEnter(&CViews::OnShareYesClicked);
      break;
    case IDC_WIZ_SHARE_NO:
      ActThenGoOnByEnter(&CViews::OnShareNoClicked);
      break;
    case IDC_WIZ_EDIT:
      ActThenGoOnByEnter(&CViews::OnPrinterNameChanged);
      break;
    case IDC_WIZ_FINISH1:
      OnFinish1Clicked();
      break;
    case IDC_WIZ_FINISH2:
      OnFinish2Clicked();
      break;
    case IDC_WIZ_FINISH3:
      OnFinish3Clicked();
      break;
    case IDC_WIZ_TEST_PAGE:
      OnTestPageClicked();
      break;
    case IDC_WIZ_NOT_IN_LIST:
      OnNotInListClicked();
      break;
    default:
      break;
  }
}

// Enter goes on only where the user could press Next: a page that hides or disables it is waiting for a choice.
void CViews::GoOnByEnter() {
  if (m_pNext && m_pNext->IsWindowVisible() && m_pNext->IsWindowEnabled()) OnNextClicked();
}

// A control's own answer comes first; the session takes one answer per key, so Next follows only when the
// control answered nothing (its choice was already made).
void CViews::ActThenGoOnByEnter(void (CViews::*handler)()) {
  const std::uint32_t answersBefore = AnswerCount();
  (this->*handler)();
  if (AnswerCount() == answersBefore) GoOnByEnter();
}

BOOL CViews::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  const int control = window ? window->GetDlgCtrlID() : 0;
  if (control == IDC_WIZ_REFRESH && !m_bTooltip) {
    RECT button{};
    m_refreshButton.GetWindowRect(&button);
    ScreenToClient(&button);
    m_panel.ShowTooltip(m_content.Translate(u"MSG_SETUP_DISCOVERY_REFRESH"), button, this);
    m_bTooltip = m_panel.m_bTooltip;
  }
  if (control == IDC_WIZ_REFRESH || control == IDC_WIZ_HELP) {
    ::SetCursor(m_hHandCursor);
    return TRUE;
  }
  return CWizardWindow::OnSetCursor(window, hitTest, message);
}

void CViews::OnMouseMove(UINT flags, CPoint point) {
  m_list.ClearMouseOver();
  m_ptMouse = point;
  if (m_bTooltip && !CRect(m_rcRefresh).PtInRect(point)) CloseRefreshTooltip();
  CWizardWindow::OnMouseMove(flags, point);
}

void CViews::CloseRefreshTooltip() {
  if (!m_bTooltip) return;
  m_panel.HideTooltip();
  m_bTooltip = 0;
}
