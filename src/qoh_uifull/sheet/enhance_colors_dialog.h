#pragma once
// CEnhanceColorsDialog: the colour management of the job: the colour space of its RGB data and the rendering
// intent, each an option list of the printer. It works on a private copy of the sheet's settings, which
// the caller takes back after IDOK.

#include "settings/driver_devmode.h"
#include "sheet/own_combo.h"
#include "sheet/property_sheet_context.h"
#include "ui/afxwin.h"

class CEnhanceColorsDialog : public CDialog {
 public:
  explicit CEnhanceColorsDialog(CWnd* parent);

  // The dialog copies the context's settings when it opens.
  void SetContext(PropertySheetContext* context) { context_ = context; }
  const DriverDevMode& settings() const { return settings_; }

 protected:
  // Overrides without the keyword: the message map's declaration carries none.
  void DoDataExchange(CDataExchange* exchange);
  BOOL OnInitDialog();
  void OnOK();

  afx_msg void OnRgbInputChange();
  afx_msg void OnRenderingIntentChange();
  afx_msg void OnDefault();
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  PropertySheetContext* context_ = nullptr;
  DriverDevMode settings_{};
  COwnCombo rgbInput_;
  COwnCombo renderingIntent_;
};
