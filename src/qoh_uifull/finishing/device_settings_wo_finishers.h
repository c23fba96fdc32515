#pragma once
// CDeviceSettingswoFinishers: the printer configuration dialog of colour models, of models without
// external finishers and of the models that offer only a folder: the back-channel group, advanced
// accounting, the feeds and, where the model can carry one, the folder (template 3364); model 23's
// template 3413 offers the top delivery tray in its place.

#include "finishing/printer_configuration_dialog.h"

class CDeviceSettingswoFinishers : public CPrinterConfigurationDialog {
 public:
  CDeviceSettingswoFinishers(CWnd* parent, UINT templateId);

 protected:
  // Overrides without the keyword: the message map's declaration carries none.
  BOOL OnInitDialog();
  void OnOK();

  afx_msg void OnFolderClicked();
  afx_msg void OnTopDeliveryTrayClicked();
  afx_msg void OnAccountingClicked();
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyLock();
  void FolderRule();
};
