#pragma once
// What each page of the uninstall wizard shows: which buttons and lists are visible, their texts, which are
// disabled, and the panel's title, step mark and body for the page.

#include <cstdint>
#include <string>

#include "panel/wizard_panel.h"
#include "wizard/wizard_link.h"

// What list 1023 holds.
enum UnsetupListMode : std::int32_t { kListNone = 0, kListPrinters = 1, kListDrivers = 2 };

class CUnsetupViewsContentManager {
 public:
  CUnsetupViewsContentManager() = default;
  virtual ~CUnsetupViewsContentManager() = default;

  // Builds the settings of `pageId`; nothing happens when it is the current page. Ids outside 16 to 22 leave
  // everything reset.
  void SetPage(std::int32_t pageId);

  std::int32_t m_nPageId = kPageSkipped;  // none built yet
  CWizardPanel* m_pPanel = nullptr;
  CSetupContext* m_pContext = nullptr;
  WizardAnswers* m_pAnswers = nullptr;

  // Captions of Back (1007), Next (1008) and Cancel (1000), translated; an empty caption hides its button.
  std::u16string m_strBackText;
  std::u16string m_strNextText;
  std::u16string m_strCancelText;
  std::int32_t m_bShowConfirmationList = 0;  // list box 1054
  std::int32_t m_bShowBack = 0;
  std::int32_t m_bShowNext = 0;
  std::int32_t m_bShowCancel = 0;
  std::int32_t m_bShowProgressList = 0;  // list view 1055; also marks the progress page
  std::int32_t m_nListMode = kListNone;  // list 1023 with All and None when not none
  std::int32_t m_bDisableBack = 0;
  std::int32_t m_bDisableNext = 0;
  std::int32_t m_bDisableCancel = 0;

 private:
  void Reset(std::int32_t pageId);
  void SetButtons(std::u16string_view backId, std::u16string_view nextId, std::u16string_view cancelId);
  void SetPanel(std::int32_t stepMark, std::u16string_view titleId);
};
