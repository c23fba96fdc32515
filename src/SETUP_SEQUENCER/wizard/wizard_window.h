#pragma once
// The window side of the wizard protocol, shared by the install and the uninstall wizard windows; and the
// seam through which the wizard thread makes the window of each setup mode.

#include <cstdint>
#include <memory>

#include "ui/afxwin.h"
#include "wizard/state_codes.h"
#include "wizard/wizard_link.h"

class CWizardWindow : public CDialog {
 public:
  explicit CWizardWindow(UINT templateId);
  ~CWizardWindow();

  // Takes the request's five values and opens the window's own handle of the event; before DoModal.
  void TakeRequest(const WizardRequestBlock& block);

  // Publishes a page's answer: the state code first, then the signal.
  void Answer(std::int32_t stateCode);
  // Records an answer that was signalled by other means (the install window's content manager signals itself).
  void NoteAnswered();
  // How many answers the window has published; tells whether a handler answered.
  std::uint32_t AnswerCount() const { return m_nAnswers; }
  // From an answer until the engine's next page the session's thread reads the answers, which point into the
  // window: the user's clicks wait for that page.
  bool AnswerPending() const { return m_bAnswerPending; }
  bool IsBusy() const { return m_bBusy; }

 protected:
  // Writes the window handle and result 0 into the link, then shows the first page (command 0). A window
  // builds its controls first, then calls this.
  BOOL OnInitDialog();
  // Commands 0 and 104: show `pageId` (the busy cursor is already reset).
  virtual void ShowPage(std::int32_t pageId, std::int32_t command) = 0;
  // Command 100: update the progress display; the protocol signals afterwards, so this signals nothing.
  virtual void RefreshPage() = 0;
  // Command 103; only the install window reacts.
  virtual void OnDescriptionChosen() {}
  // An answer was published: the session's thread works with the context until its next command.
  virtual void OnAnswered() {}
  // The user may act again: the engine's next page, or before it (command 103).
  void ResetBusyCursor();
  // Clicks and choices that would answer while an answer is pending are not taken.
  BOOL OnCommand(WPARAM wparam, LPARAM lparam);

  afx_msg LRESULT OnWizardCommand(WPARAM pageId, LPARAM command);
  // From an answer to the engine's next page, and while the engine works on an acknowledged one, the window
  // takes no input: the user sees the wait cursor.
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  DECLARE_MESSAGE_MAP()

  std::int32_t m_nFirstPageId = 0;
  HWND* m_phLinkWindow = nullptr;
  std::int32_t* m_pnResult = nullptr;
  CSetupContext* m_pContext = nullptr;
  WizardAnswers* m_pAnswers = nullptr;
  HANDLE m_hEvent = nullptr;

 private:
  HCURSOR m_hWaitCursor;
  bool m_bBusy = false;
  bool m_bAnswerPending = false;
  std::uint32_t m_nAnswers = 0;
};

// The two wizard windows: the install window for setup mode 1, the uninstall window otherwise.
enum class WizardKind { Install, Uninstall };
using WizardWindowFactory = std::unique_ptr<CWizardWindow> (*)();
// Sets the maker of a kind's window and answers the one it replaces. Without a maker (or when the window
// cannot be made) the wizard thread ends at once and every request answers 5.
WizardWindowFactory SetWizardWindowFactory(WizardKind kind, WizardWindowFactory factory);
