#pragma once
// The meeting point of the session's thread and the wizard thread: the session's thread asks for a page
// and blocks until the wizard window stores its answer here and signals "Local\Action_Done"; the wizard
// window runs modally on a thread of its own.

#include <cstdint>

#include "base/wintypes.h"
#include "context/setup_context.h"

// The window message by which the session's thread drives the wizard window: wParam is the page id,
// lParam the command.
inline constexpr UINT WM_WIZARD_COMMAND = 300;

// Commands (lParam of WM_WIZARD_COMMAND).
enum WizardCommand : std::int32_t {
  kWizardShowPage = 0,             // show the page of wParam
  kWizardRefreshPage = 100,        // update the progress display, then signal
  kWizardEnd = 101,                // end the window with OK; nothing is signalled
  kWizardAcknowledge = 102,        // the answer was taken and lengthy work begins: busy, then signal
  kWizardDescriptionChosen = 103,  // the printer description pop-up was clicked (install window)
  kWizardShowUninstallPage = 104,  // show the page of wParam; on the shown removal progress page, re-enable it
};

// Page ids.
enum WizardPageId : std::int32_t {
  kPageLicence = 0,
  kPageInstallationMode = 1,
  kPageUpgradeCompleted = 2,
  kPageExpressCompleted = 3,
  kPageCustomCompleted = 4,
  kPageInstallationFailed = 5,
  kPageInstallationCancelled = 6,
  kPageDiscoveredPrinters = 7,
  kPageManualAddress = 8,
  kPagePortRecommendation = 9,
  kPageModelPortRecommendation = 10,
  kPageReadyToInstall = 11,
  kPageSharing = 12,
  kPageInstallationProgress = 13,
  kPagePrintersToRemove = 16,
  kPageDriversToRemove = 17,
  kPageRemovalConfirmation = 18,
  kPageRemovalProgress = 19,
  kPageUninstallCancelled = 20,
  kPageUninstallCompleted = 21,
  kPageUninstallIncomplete = 22,
  kPageSkipped = 23,  // no page: the request answers 2 at once
};

// Step kinds: what a step asks a page for.
enum WizardStepKind : std::int32_t {
  kStepLicence = 0,
  kStepInstallationMode = 1,
  kStepPrinterAddress = 2,
  kStepPortRecommendation = 3,
  kStepSharing = 4,
  kStepInstallation = 5,
  kStepFinish = 6,
  kStepPrinterList = 7,
  kStepDriverList = 8,
  kStepConfirmation = 9,
  kStepUninstallation = 10,
};

// What the pages chose. The texts point into the wizard window (or the custom port dialog): a step copies
// what it needs before it asks for another page.
struct WizardAnswers {
  std::int32_t m_eInstallationType = 0;  // 1 express, 2 custom, 3 upgrade
  std::int32_t m_nRestartChoice = 0;     // the answer of the restart question
  CConnectedPrinter* m_pChosenPrinter = nullptr;
  const WCHAR* m_pszPrinterName = nullptr;
  CModel* m_pChosenModel = nullptr;
  std::uint8_t m_bShare = 0;
  std::int32_t m_eManualAddressKind = 0;  // 2 or 3: the printer address source to use
  std::int32_t m_nPortChoice = 1;         // 1 or 2: the port recommendation page's radio choices
  CPortRecord* m_pChosenPort = nullptr;
  const WCHAR* m_pszAddress = nullptr;
  const WCHAR* m_pszShareName = nullptr;
  const WCHAR* m_pszCustomPortName = nullptr;
  // Kept across page changes:
  const WCHAR* m_pszCustomPortAddress = nullptr;
  std::uint8_t m_bDefaultPrinter = 0;
  std::int32_t m_eCustomPortType = 0;  // 1 Standard TCP/IP, 2 Local, 3 LPR
  std::uint8_t m_bBothArchitectures = 0;
  CPrinterRecordList* m_pPrintersToRemove = nullptr;
  CDriverRecordList* m_pDriversToRemove = nullptr;
};

// Each page change of a wizard window forgets the choices of the page left (installation type through
// custom port name; the port choice goes back to 1).
void ClearPageAnswers(WizardAnswers& answers);

// One per session run. The session's thread writes the context and page id and reads result and answers;
// the wizard thread writes window, result and answers.
struct CWizardLink {
  HANDLE m_hThread = nullptr;
  std::int32_t m_bStarted = 0;
  HANDLE m_hEvent = nullptr;  // "Local\Action_Done", auto-reset
  std::int32_t m_nResult = 0;
  WizardAnswers m_answers;
  HWND m_hWindow = nullptr;
  CSetupContext* m_pContext = nullptr;  // set by each step before its request
  std::int32_t m_nPageId = 0;
};

// What the wizard thread starts from; the window copies it before it is shown.
struct WizardRequestBlock {
  std::int32_t m_nPageId = 0;
  HWND* m_phWindow = nullptr;
  std::int32_t* m_pnResult = nullptr;
  CSetupContext* m_pContext = nullptr;
  WizardAnswers* m_pAnswers = nullptr;
};

// The page of a step kind in the context (null: none).
std::int32_t SelectInstallPage(const CSetupContext* context, std::int32_t stepKind);
std::int32_t SelectUninstallPage(const CSetupContext* context, std::int32_t stepKind);

// Asks for the page of `stepKind` and returns the window's state code. The first request starts the wizard
// thread. With `noWait` the request answers 2 once the window has switched pages. Once the wizard thread
// has ended (the window was closed by the user, or never came up) every request answers 5 and sends nothing.
std::int32_t ShowWizardPage(CWizardLink& link, std::int32_t stepKind, bool noWait);
// Has the window update its progress display; the result as the window left it (5 once the thread ended).
std::int32_t RefreshWizardPage(CWizardLink& link);
// Tells the window that the answer was taken and lengthy work begins; waits for nothing.
void AcknowledgeWizardAnswer(CWizardLink& link);
// Ends the window and waits for the wizard thread's end; at once when it never started or has ended.
void StopWizardThread(CWizardLink& link);
// Closes and clears the thread and event handles; the outcome of closing the event (0 when there was none).
BOOL CloseWizardHandles(CWizardLink& link);
