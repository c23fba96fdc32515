#pragma once
// CStamping: the "Advanced Stamping" dialog of the Image page: the job's stamp off, on or left to the
// printer, and while it is on the stamp's number (1 to 50), position, font size and grey level. It works on
// a private copy of the sheet's settings, which the caller takes back after IDOK.

#include <cstdint>

#include "settings/driver_devmode.h"
#include "sheet/own_combo.h"
#include "sheet/property_sheet_context.h"
#include "ui/afxwin.h"

class CStamping : public CDialog {
 public:
  explicit CStamping(CWnd* parent);

  // The dialog copies the context's settings when it opens.
  void SetContext(PropertySheetContext* context) { context_ = context; }
  const DriverDevMode& settings() const { return settings_; }

 protected:
  // Overrides without the keyword: the message map's declaration carries none.
  void DoDataExchange(CDataExchange* exchange);
  BOOL OnInitDialog();
  void OnOK();

  afx_msg void OnPrinterDefault();
  afx_msg void OnStampingOn();
  afx_msg void OnStampingOff();
  afx_msg void OnPositionChange();
  afx_msg void OnFontSizeChange();
  afx_msg void OnGreyChange();
  afx_msg void OnNumberKillFocus();
  afx_msg void OnDefault();
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  void CheckMode(int radioId);
  void EnableStampControls(bool enable);
  // The number in the edit, limited to 1..50, and written back into the edit.
  std::uint16_t ClampedNumber();

  PropertySheetContext* context_ = nullptr;
  DriverDevMode settings_{};
  COwnCombo position_;
  COwnCombo fontSize_;
  COwnCombo grey_;
};
