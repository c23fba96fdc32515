// The protocol as both wizard windows obey it.

#include "wizard/wizard_window.h"

#include "base/sync.h"
#include "ui/afxmsg.h"

// Routes the session's commands to OnWizardCommand and cursor requests to OnSetCursor, which shows
// the wait cursor while the window is busy or an answer is pending.
BEGIN_MESSAGE_MAP(CWizardWindow, CDialog)
  ON_MESSAGE(WM_WIZARD_COMMAND, &CWizardWindow::OnWizardCommand)
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CWizardWindow::CWizardWindow(UINT templateId)
    : CDialog(templateId), m_hWaitCursor(LoadCursorW(nullptr, IDC_WAIT)) {}

CWizardWindow::~CWizardWindow() {
  // The window owns its own handle to the event, opened in TakeRequest, apart from the link's
  // handle.
  if (m_hEvent) CloseHandle(m_hEvent);
}

void CWizardWindow::TakeRequest(const WizardRequestBlock& block) {
  m_nFirstPageId = block.m_nPageId;
  m_phLinkWindow = block.m_phWindow;
  m_pnResult = block.m_pnResult;
  m_pContext = block.m_pContext;
  m_pAnswers = block.m_pAnswers;
  // The event is opened by name, so the window signals the event the link created.
  if (!m_hEvent) m_hEvent = OpenEventW(EVENT_ALL_ACCESS, FALSE, u"Local\\Action_Done");
}

void CWizardWindow::Answer(std::int32_t stateCode) {
  // The result is stored before the signal, so the session thread reads this answer when it wakes.
  if (m_pnResult) *m_pnResult = stateCode;
  NoteAnswered();
  if (m_hEvent) SetEvent(m_hEvent);
}

void CWizardWindow::NoteAnswered() {
  ++m_nAnswers;
  // Pending blocks clicks until the next show command or a description click resets it.
  m_bAnswerPending = true;
  OnAnswered();
}

BOOL CWizardWindow::OnCommand(WPARAM wparam, LPARAM lparam) {
  const WORD code = HIWORD(wparam);
  // While an answer is pending, button clicks and combo box selection changes are swallowed so the
  // user cannot answer twice; other notifications pass on.
  if (m_bAnswerPending && (code == BN_CLICKED || code == CBN_SELCHANGE)) return TRUE;
  return CDialog::OnCommand(wparam, lparam);
}

BOOL CWizardWindow::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_phLinkWindow) *m_phLinkWindow = m_hWnd;
  if (m_pnResult) *m_pnResult = 0;
  // The first page is always shown with command 0, whatever the setup mode.
  ShowPage(m_nFirstPageId, kWizardShowPage);
  return TRUE;
}

void CWizardWindow::ResetBusyCursor() {
  if (!m_bBusy && !m_bAnswerPending) return;
  m_bBusy = false;
  m_bAnswerPending = false;
  // Setting the cursor where it stands makes its shape be worked out again now that the work is over.
  POINT position{};
  if (GetCursorPos(&position)) SetCursorPos(position.x, position.y);
}

BOOL CWizardWindow::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  if (m_bBusy || m_bAnswerPending) {
    ::SetCursor(m_hWaitCursor);
    return TRUE;
  }
  return CDialog::OnSetCursor(window, hitTest, message);
}

LRESULT CWizardWindow::OnWizardCommand(WPARAM pageId, LPARAM command) {
  switch (command) {
    case kWizardShowPage:
    case kWizardShowUninstallPage:
      ResetBusyCursor();
      ShowPage(static_cast<std::int32_t>(pageId), static_cast<std::int32_t>(command));
      break;
    case kWizardRefreshPage:
      RefreshPage();
      // A refresh signals without changing the result, so the waiter reads the previous answer.
      if (m_hEvent) SetEvent(m_hEvent);
      break;
    case kWizardEnd:
      // Ending sets no event; StopWizardThread waits on the thread instead.
      EndDialog(IDOK);
      break;
    case kWizardAcknowledge:
      m_bBusy = true;
      // AcknowledgeWizardAnswer does not wait on this signal, and the next request resets it.
      if (m_hEvent) SetEvent(m_hEvent);
      break;
    case kWizardDescriptionChosen:
      ResetBusyCursor();
      OnDescriptionChosen();
      break;
    default:
      break;
  }
  return 0;
}
