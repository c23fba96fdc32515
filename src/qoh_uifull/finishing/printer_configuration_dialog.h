#pragma once
// CPrinterConfigurationDialog: the base of the four printer configuration dialogs. It holds their frame and
// feed list and answers what they answer alike: the back-channel boxes, the feed selection, the context help
// and the back-channel part of OK. Each dialog adds its options and the rule that enables them by the lock.

#include <span>
#include <string>

#include "finishing/configuration_frame.h"
#include "finishing/device_combo.h"
#include "ui/afxwin.h"

class CPrinterConfigurationDialog : public CDialog {
 public:
  ConfigurationFrame& frame() { return frame_; }

 protected:
  CPrinterConfigurationDialog(UINT templateId, CWnd* parent, std::span<const ControlHelpRow> helpRows);
  ~CPrinterConfigurationDialog();

  // Overrides without the keyword: the message map's declaration carries none.
  void DoDataExchange(CDataExchange* exchange);

  // Enables the dialog's options by the lock state.
  virtual void ApplyLock() = 0;

  // A text of the dialog's language, from the language DLL loaded at the first call.
  std::u16string CachedText(UINT id);

  // OK's common part: the feed selection and the back-channel boxes go into the configuration, which is
  // written; false when the write failed and the dialog stays open.
  bool StoreCommonChoices();

  afx_msg void OnAutoUpdateClicked();
  afx_msg void OnLockClicked();
  afx_msg void OnFeedSelected();
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

  ConfigurationFrame frame_;
  CDeviceCombo feedList_;

 private:
  std::span<const ControlHelpRow> helpRows_;
  HMODULE languageModule_ = nullptr;
};
