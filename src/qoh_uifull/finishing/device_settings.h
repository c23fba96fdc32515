#pragma once
// CDeviceSettings: the printer configuration dialog of models with external finishers, each finisher a check
// box. Beside the options stand the printer's reported units as icons; the options are editable only while
// the administrator holds them ("Lock the printer options").

#include "finishing/device_combo.h"
#include "finishing/printer_configuration_dialog.h"

class CDeviceSettings : public CPrinterConfigurationDialog {
 public:
  explicit CDeviceSettings(CWnd* parent);

 protected:
  // Overrides without the keyword: the message map's declaration carries none.
  void DoDataExchange(CDataExchange* exchange);
  BOOL OnInitDialog();
  void OnOK();

  afx_msg void OnFinisherClicked(UINT id);
  afx_msg void OnReinforcementOrPunchClicked();
  afx_msg void OnAccountingClicked();
  afx_msg void OnBeltSelected();
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyLock();
  void RefreshFinishers();
  void FeedRule();
  void ShowAccounting();
  void FolderRule();
  void ShowFinisherIcons();
  void ShowReinforcementAndPunchingIcons();
  void Exclusivity(int boxId);

  CDeviceCombo beltList_;
};
