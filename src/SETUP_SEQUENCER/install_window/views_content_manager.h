#pragma once
// What each page of the install wizard holds: its title, step mark and body in the window's panel, which
// control groups the window shows, the captions and check states of its buttons and radios, where the
// agreement box and the edit box stand; and what Next and Cancel (or Close) answer the session's thread.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/wintypes.h"
#include "ui/winuser.h"
#include "wizard/wizard_link.h"

class CSetupContext;
class CWizardPanel;
class CWnd;

// One of the page's three radios (controls 1013, 1014, 1015).
struct CRadioContent {
  std::int32_t m_bShown = 0;
  std::u16string m_strCaption;
  std::int32_t m_bChecked = 0;
};

class CViewsContentManager {
 public:
  static constexpr std::int32_t kNoPage = kPageSkipped;
  static constexpr int kRadioCount = 3;

  // Opens this instance's handle of "Local\Action_Done" (the engine made the event) and clears the page.
  CViewsContentManager();
  virtual ~CViewsContentManager();
  CViewsContentManager(const CViewsContentManager&) = delete;
  CViewsContentManager& operator=(const CViewsContentManager&) = delete;

  // Fills the members and the panel for `pageId`; a page outside 0 to 13 fills nothing. Asked for the page it
  // already holds, it changes nothing and answers 1 when the link's result is 11, otherwise 0.
  std::int32_t SetPage(std::int32_t pageId);
  // Next: writes the state code and the answers of the held page, then signals.
  void DecideNext();
  // Cancel or Close: state code 1, or 5 on the finish pages after the restart question (over `owner`) when
  // Windows must be restarted; then signals.
  void CancelOrClose(CWnd* owner);
  // Empties the page content and forgets the page's answers.
  void ResetPage();

  // The captions of Back, Next and Cancel from their text ids; an empty id hides that button.
  void SetButtonTexts(std::u16string_view backId, std::u16string_view nextId, std::u16string_view cancelId);
  // Captions and check states of the three radios of pages 1 and 8; radio 2 shown per `secondRadio`.
  void SetChoiceTexts(std::int32_t secondRadio);
  // The title of page 1 for a radio choice (`upgradeOnly` 1 for the upgrade-only radio).
  std::u16string ModeDescription(std::int32_t upgradeOnly) const;
  // The translation of a text id in the run's language ("" without a panel).
  std::u16string Translate(std::u16string_view id) const;

  // Set by the window (panel) and by the wizard thread (context, result, answers).
  CWizardPanel* m_pPanel = nullptr;
  CSetupContext* m_pContext = nullptr;
  std::int32_t* m_pnResult = nullptr;
  WizardAnswers* m_pAnswers = nullptr;

  std::int32_t m_nPageId = kNoPage;
  std::int32_t m_nAgreementBoxShow = SW_HIDE;  // SW_HIDE or SW_SHOWNORMAL for control 1004
  std::u16string m_strBackCaption;
  std::u16string m_strNextCaption;
  std::u16string m_strCancelCaption;
  std::array<CRadioContent, kRadioCount> m_radios;
  std::int32_t m_bBackShown = 0;
  std::int32_t m_bNextShown = 0;
  std::int32_t m_bCancelShown = 0;
  // Page 8: the typed address; pages 11 and 12: the printer name. The window's Next routine sets it (trimmed).
  std::u16string m_strAddress;
  std::u16string m_strShareName;  // page 12, set by the window's Next routine
  std::u16string m_strLinkText;   // control 1022
  RECT m_rcAgreementBox{};        // control 1004, client coordinates
  RECT m_rcEdit{};                // control 1024
  std::u16string m_strBoxText;    // replaces the agreement text in 1004 when not empty
  std::int32_t m_bYesNoShown = 0;  // 1029, 1030
  std::int32_t m_bEditShown = 0;   // 1024
  std::int32_t m_bText1025Shown = 0;
  std::int32_t m_bProgressShown = 0;  // 1016
  std::int32_t m_bBackDisabled = 0;
  std::int32_t m_bNextDisabled = 0;
  std::int32_t m_bCancelDisabled = 0;
  std::int32_t m_bDiscoveredListShown = 0;  // list 1023 with the discovered printers
  std::int32_t m_bModelListShown = 0;       // list 1023 with the models
  std::int32_t m_bSharingTextsShown = 0;    // 1026 to 1030
  std::int32_t m_bLinkShown = 0;            // 1022
  std::int32_t m_nFinishKind = 0;           // 1 express installation completed, 2 custom installation completed
  std::int32_t m_bRefreshShown = 0;         // 1020
  std::int32_t m_bPortChoiceShown = 0;      // the port controls of page 10
  std::int32_t m_nEditTextLimit = 0;        // characters for 1024
  std::int32_t m_bShareNameInUse = 0;       // page 12
  // Written by the window's Next routine for the visible radios: 1 only when exactly checked.
  std::array<std::int32_t, kRadioCount> m_bRadioCheckedAtNext{};

 private:
  void FillPage();
  void FillInstalledPrintersBox(const RECT& box);
  std::u16string FinishTitle() const;
  bool UpgradeInPlay() const;
  void SetPanelTitle(std::u16string title);
  // Sets the link's result (when the wizard thread gave its address).
  void SetResult(std::int32_t stateCode);
  void AskRestart(CWnd* owner);

  HANDLE m_hEvent = nullptr;
};
