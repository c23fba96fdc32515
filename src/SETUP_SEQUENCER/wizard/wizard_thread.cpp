// The wizard thread: one modal wizard window, made by the factory of the session's setup mode.

#include "wizard/wizard_thread.h"

#include "base/sync.h"
#include "base/threads.h"
#include "wizard/wizard_window.h"

namespace {

WizardWindowFactory& FactoryOf(WizardKind kind) {
  static WizardWindowFactory install = nullptr;
  static WizardWindowFactory uninstall = nullptr;
  return kind == WizardKind::Install ? install : uninstall;
}

DWORD WINAPI WizardThreadProc(LPVOID parameter) {
  // A new thread works in the program's framework state; the windows' templates are this module's.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // The block lives on the starter's stack only until the first answer: copy it first.
  const WizardRequestBlock block = *static_cast<const WizardRequestBlock*>(parameter);
  const WizardWindowFactory factory =
      FactoryOf(IsInstallSession(block.m_pContext) ? WizardKind::Install : WizardKind::Uninstall);
  if (const std::unique_ptr<CWizardWindow> window = factory ? factory() : nullptr) {
    window->TakeRequest(block);
    window->DoModal();
  }
  return 1;
}

}  // namespace

bool IsInstallSession(const CSetupContext* context) { return context && context->m_eSetupMode == 1; }

WizardWindowFactory SetWizardWindowFactory(WizardKind kind, WizardWindowFactory factory) {
  WizardWindowFactory& slot = FactoryOf(kind);
  const WizardWindowFactory replaced = slot;
  slot = factory;
  return replaced;
}

std::int32_t StartWizardThread(std::int32_t pageId, CWizardLink& link) {
  WizardRequestBlock block;
  block.m_nPageId = pageId;
  block.m_phWindow = &link.m_hWindow;
  block.m_pnResult = &link.m_nResult;
  block.m_pContext = link.m_pContext;
  block.m_pAnswers = &link.m_answers;

  link.m_hEvent = CreateEventW(nullptr, FALSE, FALSE, u"Local\\Action_Done");
  if (link.m_hEvent) link.m_hThread = CreateThread(nullptr, 0, WizardThreadProc, &block, 0, nullptr);
  return WaitForWizardAnswer(link);
}

bool WizardThreadEnded(const CWizardLink& link) {
  return !link.m_hThread || !link.m_hEvent || WaitForSingleObject(link.m_hThread, 0) != WAIT_TIMEOUT;
}

std::int32_t WaitForWizardAnswer(CWizardLink& link) {
  if (link.m_hThread && link.m_hEvent) {
    // No time limit: a person answers. The thread's end releases the wait when the window goes unanswered.
    const HANDLE waited[] = {link.m_hEvent, link.m_hThread};
    if (WaitForMultipleObjects(2, waited, FALSE, INFINITE) == WAIT_OBJECT_0) return link.m_nResult;
  }
  link.m_nResult = kWizardGoneAnswer;
  return link.m_nResult;
}
