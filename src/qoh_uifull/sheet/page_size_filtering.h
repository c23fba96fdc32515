#pragma once
// CPageSizeFiltering: the "Page size filtering" dialog, one check box per paper series that the page size
// lists may offer. It works on a copy of the sheet's settings; OK copies the six series flags into the
// sheet's DEVMODE and tells the caller whether any changed, so that it rebuilds its lists.

#include <cstdint>

#include "settings/driver_devmode.h"
#include "sheet/property_sheet_context.h"
#include "ui/afxwin.h"

class CPageSizeFiltering : public CDialog {
 public:
  // A null context is allowed: the dialog then says so and cancels itself.
  CPageSizeFiltering(PropertySheetContext* context, CWnd* parent);

  // 1 after OK when a series flag differs from the sheet's DEVMODE.
  std::int32_t changed = 0;

 protected:
  // Overrides without the keyword: the message map's declaration carries none.
  BOOL OnInitDialog();
  void OnOK();

  afx_msg void OnDefault();
  afx_msg void OnSeriesClicked(UINT id);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowFlags();

  PropertySheetContext* context_;
  DriverDevMode settings_{};  // the first 3416 bytes of the sheet's DEVMODE
};
