#pragma once
// CDeviceSettings: the printer configuration dialog of models with external finishers, each finisher a check
// box. Beside the options stand the printer's reported units as icons; the options are editable only while
// the administrator holds them ("Lock the printer options").

#include "finishing/configuration_frame.h"
#include "finishing/device_combo.h"
#include "ui/afxwin.h"

class CDeviceSettings : public CDialog {
 public:
  explicit CDeviceSettings(CWnd* parent);

  ConfigurationFrame& frame() { return frame_; }

 protected:
  // Overrides without the keyword: the message map's declaration carries none.
  void DoDataExchange(CDataExchange* exchange);
  BOOL OnInitDialog();
  void OnOK();

  afx_msg void OnFinisherClicked(UINT id);
  afx_msg void OnReinforcementOrPunchClicked();
  afx_msg void OnAccountingClicked();
  afx_msg void OnAutoUpdateClicked();
  afx_msg void OnLockClicked();
  afx_msg void OnFeedSelected();
  afx_msg void OnBeltSelected();
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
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

  ConfigurationFrame frame_;
  CDeviceCombo feedList_;
  CDeviceCombo beltList_;
};
