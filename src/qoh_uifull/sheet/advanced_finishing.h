#pragma once
// CAdvancedFinishing: the advanced folding options of the finishing page of the first folder family: the
// binding strip (printer default, none, or a width), portrait folding and an optional size of the folded
// packet. Widths and lengths are whole numbers in the unit of the settings. The dialog edits its own copy
// of the settings; the opener copies it back on IDOK.

#include <cstdint>

#include "settings/driver_devmode.h"
#include "sheet/property_sheet_context.h"
#include "sheet/unit_limits.h"
#include "ui/afxwin.h"

class CAdvancedFinishing : public CDialog {
 public:
  explicit CAdvancedFinishing(CWnd* parent);

  // Set by the opener before DoModal: the sheet, and which binding-strip limits apply (nonzero: folding,
  // 0: punching).
  PropertySheetContext* context = nullptr;
  std::int32_t useFoldLimits = 1;
  // The settings the dialog edits: a copy of the sheet's, taken when the dialog opens.
  DriverDevMode devMode{};

 protected:
  void DoDataExchange(CDataExchange* exchange);
  BOOL OnInitDialog();

  afx_msg void OnStripDefault();
  afx_msg void OnStripNone();
  afx_msg void OnStripValue();
  afx_msg void OnPortraitFold();
  afx_msg void OnPacketSize();
  afx_msg void OnDefault();
  afx_msg void OnOkClicked();
  afx_msg void OnCancelClicked();
  afx_msg void OnStripChange();
  afx_msg void OnStripKillFocus();
  afx_msg void OnWidthKillFocus();
  afx_msg void OnLengthKillFocus();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  const PrinterDescription& Description() const { return *context->description; }
  void SetUpBindingStrip();
  void SetUpPacket();
  void CheckPacketEdit(int editId, const UnitRange& range, const UnitValue& fallback, const char* trace);

  CButton defaultRadio_;
  CButton packetBox_;
  CButton portraitBox_;
  UnitRange stripRange_;
  UnitValue stripDefault_;
  UnitRange widthRange_;
  UnitRange lengthRange_;
  UnitValue widthDefault_;
  UnitValue lengthDefault_;
};
