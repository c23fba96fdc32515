#pragma once
// CMaruneDeviceSettings: the printer configuration dialog of models 28 and 30, whose integrated Vorn folder
// comes in three variants with their options, stored as the folder's capabilities.

#include "finishing/printer_configuration_dialog.h"

class CMaruneDeviceSettings : public CPrinterConfigurationDialog {
 public:
  explicit CMaruneDeviceSettings(CWnd* parent);

 protected:
  // Overrides without the keyword: the message map's declaration carries none.
  BOOL OnInitDialog();
  void OnOK();

  afx_msg void OnFolderChoice();
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyLock();
  void OptionRule();
  void AppendVariant(int buttonId, UINT variantId);
};
