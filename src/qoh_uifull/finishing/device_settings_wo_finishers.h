#pragma once
// CDeviceSettingswoFinishers: the printer configuration dialog of colour models, of models without
// external finishers and of the models that offer only a folder: the back-channel group, advanced
// accounting, the feeds and, where the model can carry one, the folder (template 3364); model 23's
// template 3413 offers the top delivery tray in its place.

#include "finishing/configuration_frame.h"
#include "finishing/device_combo.h"
#include "ui/afxwin.h"

class CDeviceSettingswoFinishers : public CDialog {
 public:
  CDeviceSettingswoFinishers(CWnd* parent, UINT templateId);
  ~CDeviceSettingswoFinishers();

  ConfigurationFrame& frame() { return frame_; }

 protected:
  // Overrides without the keyword: the message map's declaration carries none.
  void DoDataExchange(CDataExchange* exchange);
  BOOL OnInitDialog();
  void OnOK();

  afx_msg void OnFolderClicked();
  afx_msg void OnTopDeliveryTrayClicked();
  afx_msg void OnAccountingClicked();
  afx_msg void OnAutoUpdateClicked();
  afx_msg void OnLockClicked();
  afx_msg void OnFeedSelected();
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyLock();
  void FolderRule();

  ConfigurationFrame frame_;
  CDeviceCombo feedList_;
  HMODULE languageModule_ = nullptr;  // the language DLL of the texts, loaded at the first
};
