#pragma once
// CFinOrvikPropPage: the Finishing page for printers of the second folder family. The finishing choice is
// kept in "FinVal" rather than in the finisher flags; for the folder with a fold configuration the user also
// picks a configuration and, for configuration 1, the page corner on top, the fold option and the delivery.

#include <cstdint>

#include "finishing/finishing_page_base.h"
#include "sheet/own_combo.h"

class CFinOrvikPropPage : public CFinishingPageBase {
 public:
  explicit CFinOrvikPropPage(const FinishingPageRequest& binding);

 protected:
  // Overrides without the keyword: the message map's declaration carries none.
  void DoDataExchange(CDataExchange* exchange);
  BOOL OnInitDialog();
  BOOL OnApply();
  BOOL OnSetActive();
  BOOL OnKillActive();

  afx_msg void OnFinishingChange();
  afx_msg void OnFoldConfigChange();
  afx_msg void OnChoiceChange();
  afx_msg void OnDefaults();
  afx_msg void OnAdvanced();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void DeriveFinishingValue();
  void TranslateTexts();
  void EnableControls(bool enabled);
  void UpdateEnabling();
  void UpdateFoldControls();
  void UpdateFoldConfigControls();
  void StoreSettings();
  // 3468 for the finishing value: the fold configurations (11) or the fold methods.
  void FillFoldConfigCombo(std::int32_t flagForMethods, bool refill);
  // Removes `option` from the finishing combo when the paper source does not allow it; true when removed.
  bool RemoveWhenNotAllowed(std::int32_t option, std::int32_t mask);

  COwnCombo finishingCombo_;
  COwnCombo foldConfigCombo_;
  COwnCombo pageCornerCombo_;
};
