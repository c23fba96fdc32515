#pragma once
// CDravoDeviceSettings: the printer configuration dialog of models that carry their job information in the
// DEVMODE (other than 28 and 30): the folder as radio buttons (none, Vorn folder; the Jiv fold and its belts
// pass through hidden) beside the back-channel group and the feeds.

#include "finishing/configuration_frame.h"
#include "finishing/device_combo.h"
#include "ui/afxwin.h"

class CDravoDeviceSettings : public CDialog {
 public:
  explicit CDravoDeviceSettings(CWnd* parent);
  ~CDravoDeviceSettings();

  ConfigurationFrame& frame() { return frame_; }

 protected:
  // Overrides without the keyword: the message map's declaration carries none.
  void DoDataExchange(CDataExchange* exchange);
  BOOL OnInitDialog();
  void OnOK();

  afx_msg void OnFolderChoice();
  afx_msg void OnAutoUpdateClicked();
  afx_msg void OnLockClicked();
  afx_msg void OnFeedSelected();
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyLock();
  void BeltRule();

  ConfigurationFrame frame_;
  CDeviceCombo feedList_;
  CDeviceCombo beltList_;
  HMODULE languageModule_ = nullptr;  // the language DLL of the texts, loaded at the first
};
