#pragma once
// COldPrintableArea: the printable area dialog of printers without NewMarg: the choice "Inked area" or
// "Full size" and the box "Image size correction" (the application considers the printer margins). The
// dialog edits its own copy of the settings; the opener copies it back on IDOK.

#include <array>
#include <cstdint>

#include "settings/driver_devmode.h"
#include "sheet/property_sheet_context.h"
#include "ui/afxwin.h"

class COldPrintableArea : public CDialog {
 public:
  explicit COldPrintableArea(CWnd* parent);

  // Set by the opener before DoModal.
  PropertySheetContext* context = nullptr;
  // The settings the dialog edits: a copy of the sheet's, taken when the dialog opens.
  DriverDevMode devMode{};

 protected:
  void DoDataExchange(CDataExchange* exchange);
  BOOL OnInitDialog();
  void OnOK();

  afx_msg void OnDefault();
  afx_msg void OnCorrectionClicked();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowMarginIcon();

  CStatic marginIcon_;
  CButton correctionBox_;
  std::array<std::int32_t, 4> printerMargins_{};  // top, left, right, bottom in micrometres
};
