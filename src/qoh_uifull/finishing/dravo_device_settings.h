#pragma once
// CDravoDeviceSettings: the printer configuration dialog of models that carry their job information in the
// DEVMODE (other than 28 and 30): the folder as radio buttons (none, Vorn folder; the Jiv fold and its belts
// pass through hidden) beside the back-channel group and the feeds.

#include "finishing/device_combo.h"
#include "finishing/printer_configuration_dialog.h"

class CDravoDeviceSettings : public CPrinterConfigurationDialog {
 public:
  explicit CDravoDeviceSettings(CWnd* parent);

 protected:
  // Overrides without the keyword: the message map's declaration carries none.
  void DoDataExchange(CDataExchange* exchange);
  BOOL OnInitDialog();
  void OnOK();

  afx_msg void OnFolderChoice();
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyLock();
  void BeltRule();

  CDeviceCombo beltList_;
};
