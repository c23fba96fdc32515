#pragma once
// CDataGeneration: how the job's print data is made: by the printer (the recommended way) or as raster data
// on the computer, with the job ticket, the extra half turn for short-edge-first printing and the thickening
// of one-pixel lines. The dialog keeps its own copies of these four settings; the caller takes them after
// IDOK, and only when the user touched a control.

#include <cstdint>

#include "settings/driver_devmode.h"
#include "sheet/property_sheet_context.h"
#include "ui/afxwin.h"

class CDataGeneration : public CDialog {
 public:
  CDataGeneration(PropertySheetContext* context, CWnd* parent);

  // Copies the four settings into `settings` when a control was touched; nothing otherwise.
  void ApplyChoicesTo(DriverDevMode& settings) const;

  std::int32_t outputMode;
  std::int32_t ticketAv;
  std::int32_t extra180;
  std::int32_t thickLines;
  std::int32_t changed = 0;

 protected:
  // Overrides without the keyword: the message map's declaration carries none.
  BOOL OnInitDialog();
  void OnOK();

  afx_msg void OnPrinterProcessing();
  afx_msg void OnComputerProcessing();
  afx_msg void OnTouched();
  afx_msg void OnDefault();
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  bool OffersThickLines() const;
  bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
  void ShowThickLines(bool show);

  PropertySheetContext* context_;
  CWnd* thickLinesBox_ = nullptr;
};
