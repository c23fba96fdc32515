#pragma once
// CFinishingPropertyPage: the Finishing page for every printer without a folder page of its own. The user
// picks the finisher (the output destination) and, for the folder, the fold method, the fold option, the
// delivery of folded sheets and the Foldmate option, and opens the advanced folding options. The finisher
// is kept in the settings' ten finisher flags, one of them set.

#include <cstdint>

#include "entry/help_display.h"
#include "finishing/finishing_page_base.h"
#include "sheet/own_combo.h"

class CFinishingPropertyPage : public CFinishingPageBase {
 public:
  explicit CFinishingPropertyPage(const FinishingPageRequest& binding);

  // The finisher number the settings' flags select; 9999 for none.
  static std::int32_t SelectedFinisherOf(const DriverDevMode& settings);

 protected:
  // Overrides without the keyword: the message map's declaration carries none.
  void DoDataExchange(CDataExchange* exchange);
  BOOL OnInitDialog();
  BOOL OnApply();
  BOOL OnSetActive();
  BOOL OnKillActive();

  afx_msg void OnFinisherChange();
  afx_msg void OnFoldMethodChange();
  afx_msg void OnFoldOption(UINT id);
  afx_msg void OnDelivery(UINT id);
  afx_msg void OnFoldmate();
  afx_msg void OnDefaults();
  afx_msg void OnAdvanced();
  afx_msg void OnHelpButton();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void TranslateTexts();
  void SelectFinisher(std::int32_t finisher);
  void StoreFoldSelection();
  void UpdateControls();
  // The fold and delivery buttons' checks and enabling, and the Advanced button, after the conflicts were
  // resolved; false when the finishers list turned out empty.
  bool UpdateFoldControls();
  void HideFolderControls();
  void UpdateFoldmate();
  void DisableFinishingControls();
  void SelectFinisherHelpTopic();
  bool HasEitherBeltButton() const;

  COwnCombo finishersCombo_;
  COwnCombo foldMethodCombo_;
  // The help table: the finishers' row follows the selected finisher.
  ControlHelpRow helpRows_[13];
};
