#pragma once
// CFinishingMarunePropertyPage: the Finishing page for printers with the Vorn folder. The user picks the
// finishing option; with the integrated folder, the page corner on top and either one of the printer's fold
// programs or fold settings of their own (fold action, method, binding strip and folded packet size); with a
// folder that is not integrated, the Foldmate option. A chosen program is stored as its fold settings and
// found again by comparison.

#include <cstdint>
#include <string>

#include "finishing/finishing_page_base.h"
#include "finishing/fold_combos.h"
#include "finishing/fold_program_download.h"
#include "finishing/fold_values.h"
#include "sheet/own_combo.h"

class CFinishingMarunePropertyPage : public CFinishingPageBase,
                                     public IFoldSettingsTranslator,
                                     public IFoldProgramTranslator {
 public:
  // The request's folder word keys the fold actions, its fold action the fold methods.
  explicit CFinishingMarunePropertyPage(const FinishingPageRequest& binding);

  // The translators' texts in the settings' language; overrides without the keyword, as the page's others.
  std::u16string FoldMethodText(INTEGRATED_VORN_FOLD_METHOD method);
  std::u16string FoldActionText(INTEGRATED_VORN_FOLD_ACTION action);
  std::u16string CustomEntryText();
  std::u16string DefaultEntryText();

  // The finishing option the settings' flags select: 8, 7, 5 or 9999.
  static std::int32_t GetFinishingOption(const DriverDevMode& settings);

 protected:
  // Overrides without the keyword: the message map's declaration carries none.
  void DoDataExchange(CDataExchange* exchange);
  BOOL OnInitDialog();
  BOOL OnApply();
  BOOL OnSetActive();
  BOOL OnKillActive();

  afx_msg void OnFinishingChange();
  afx_msg void OnProgramChange();
  afx_msg void OnActionChange();
  afx_msg void OnFoldSettingsChange();
  afx_msg void OnLengthEdited();
  afx_msg void OnModified();
  afx_msg void OnDefaults();
  afx_msg void OnHelpButton();
  DECLARE_MESSAGE_MAP()

 private:
  // The seven stored fold values: the use-default flag, then what a program stands for.
  struct StoredFold {
    std::int32_t useDefault;
    FoldProgramSettings settings;
  };

  int Unit() const;
  bool Integrated() const { return (capabilities_ & kFolderIntegrated) != 0; }
  bool FullFold() const { return (capabilities_ & kFolderFullFold) != 0; }
  std::int32_t SelectedAction() const;
  std::int32_t SelectedMethod() const;
  FoldProgramEntry SelectedEntry() const;

  void FillFinishingCombos();
  void FillFinishingOptions();
  void RefreshFoldPrograms();
  void RefreshTexts();
  void LoadFromSettings();
  void SelectProgramFor(const StoredFold& stored);
  void ApplyProgramSettings(const StoredFold& stored);
  void UpdateVisibility();
  void UpdateMethodIcon();
  void StoreSettings();
  void ResetLengthsToDefaults();
  void ShowGroup(std::span<const int> ids, bool shown);
  void EnableGroup(std::span<const int> ids, bool enabled);
  int ReadLength(int id) { return rules_.ReadFoldValue(*this, id, Unit(), SelectedAction(), SelectedMethod()); }
  void WriteLength(int id, int value) {
    rules_.WriteFoldValue(*this, id, value, Unit(), SelectedAction(), SelectedMethod());
  }

  unsigned long capabilities_;
  int unitsMM_;  // the settings' "UnitsMM" the page last saw
  FoldValueRules rules_;
  FoldProgramDownload programs_;
  COwnCombo finishingCombo_;
  COwnCombo cornerCombo_;
  FoldProgramCombo programCombo_;
  FoldActionComboBox actionCombo_;
  FoldMethodComboBox methodCombo_;
  int packetRadio_ = 0;  // 0 the printer's default packet size, 1 custom
};
