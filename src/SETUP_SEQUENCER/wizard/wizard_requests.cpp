// The session thread's requests to the wizard window.

#include "base/sync.h"
#include "ui/winuser.h"
#include "wizard/wizard_thread.h"

namespace {

// The page id goes in wParam from the link, so callers store it first; SendMessageW returns only
// once the wizard thread has handled the command.
void SendCommand(const CWizardLink& link, std::int32_t command) {
  SendMessageW(link.m_hWindow, WM_WIZARD_COMMAND, static_cast<WPARAM>(link.m_nPageId), command);
}

}  // namespace

std::int32_t ShowWizardPage(CWizardLink& link, std::int32_t stepKind, bool noWait) {
  const bool install = IsInstallSession(link.m_pContext);
  link.m_nPageId =
      install ? SelectInstallPage(link.m_pContext, stepKind) : SelectUninstallPage(link.m_pContext, stepKind);
  // A skipped page answers 2 without starting or touching the wizard thread.
  if (link.m_nPageId == kPageSkipped) {
    link.m_nResult = 2;
    return link.m_nResult;
  }
  if (!link.m_bStarted) {
    link.m_bStarted = 1;
    // The first page goes to the thread in the request block and is shown by OnInitDialog, not by
    // message.
    return StartWizardThread(link.m_nPageId, link);
  }
  if (WizardThreadEnded(link)) {
    link.m_nResult = kWizardGoneAnswer;
    return link.m_nResult;
  }
  // This clears any signal left by an acknowledgement nobody waited for, so the wait ends only on
  // this request's answer or the thread's end.
  ResetEvent(link.m_hEvent);
  if (noWait) {
    SendCommand(link, kWizardShowPage);
    // The page is shown once the send returns; a window that went meanwhile stops the walk all the same.
    link.m_nResult = WizardThreadEnded(link) ? kWizardGoneAnswer : 2;
    return link.m_nResult;
  }
  // Waiting requests of an uninstall session send 104; no-wait requests always send 0.
  SendCommand(link, install ? kWizardShowPage : kWizardShowUninstallPage);
  return WaitForWizardAnswer(link);
}

std::int32_t RefreshWizardPage(CWizardLink& link) {
  if (WizardThreadEnded(link)) {
    link.m_nResult = kWizardGoneAnswer;
    return link.m_nResult;
  }
  ResetEvent(link.m_hEvent);
  SendCommand(link, kWizardRefreshPage);
  return WaitForWizardAnswer(link);
}

void AcknowledgeWizardAnswer(CWizardLink& link) {
  if (!WizardThreadEnded(link)) SendCommand(link, kWizardAcknowledge);
}

void StopWizardThread(CWizardLink& link) {
  if (!link.m_hThread) return;
  if (!WizardThreadEnded(link)) SendCommand(link, kWizardEnd);
  // There is no time limit: the end command ends the dialog, and the thread then returns after
  // DoModal.
  WaitForSingleObject(link.m_hThread, INFINITE);
}

BOOL CloseWizardHandles(CWizardLink& link) {
  // Both handles are cleared even when they were absent, so a second call returns 0.
  if (link.m_hThread) CloseHandle(link.m_hThread);
  link.m_hThread = nullptr;
  BOOL closed = 0;
  if (link.m_hEvent) closed = CloseHandle(link.m_hEvent);
  link.m_hEvent = nullptr;
  return closed;
}
