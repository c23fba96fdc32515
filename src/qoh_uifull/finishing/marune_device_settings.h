#pragma once
// CMaruneDeviceSettings: the printer configuration dialog of models 28 and 30, whose integrated Vorn folder
// comes in three variants with their options, stored as the folder's capabilities.

#include "finishing/configuration_frame.h"
#include "finishing/device_combo.h"
#include "ui/afxwin.h"

class CMaruneDeviceSettings : public CDialog {
 public:
  explicit CMaruneDeviceSettings(CWnd* parent);
  ~CMaruneDeviceSettings();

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
  void OptionRule();
  void AppendVariant(int buttonId, UINT variantId);
  std::u16string Text(UINT id);

  ConfigurationFrame frame_;
  CDeviceCombo feedList_;
  HMODULE languageModule_ = nullptr;  // the language DLL of the texts, loaded at the first
};
