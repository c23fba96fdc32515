#pragma once
// CAdvancedLayout: the modal dialog "Advanced layout" that the Layout page opens. It edits mirror, rotation
// and alignment and a horizontal and vertical shift of the page image, in the unit of the settings. While the
// folding helper handles a folded job, it keeps rotation and alignment (and the shift) to itself. The dialog
// edits its own copy of the settings; the opener copies it back on IDOK.

#include <cstdint>

#include "settings/driver_devmode.h"
#include "sheet/own_combo.h"
#include "sheet/property_sheet_context.h"
#include "sheet/unit_limits.h"
#include "ui/afxwin.h"

class CAdvancedLayout : public CDialog {
 public:
  CAdvancedLayout(CWnd* parent, PropertySheetContext* context);

  // The settings the dialog edits: a copy of the sheet's, taken when the dialog opens.
  const DriverDevMode& settings() const { return settings_; }

 protected:
  void DoDataExchange(CDataExchange* exchange);
  BOOL OnInitDialog();
  void OnOK();

  afx_msg void OnCheckShift();
  afx_msg void OnChangeHorizontal();
  afx_msg void OnChangeVertical();
  afx_msg void OnKillfocusHorizontal();
  afx_msg void OnKillfocusVertical();
  afx_msg void OnSelchangeMirror();
  afx_msg void OnSelchangeRotation();
  afx_msg void OnSelchangeAlignment();
  afx_msg void OnDefault();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // One shift edit with its limits, its default and the number of characters before its value is clamped
  // while typing.
  struct ShiftEdit {
    int control;
    UnitRange limits;
    std::int32_t defaultValue;
    int clampLength;
  };

  const PrinterDescription& Description() const { return *context_->description; }
  // Folded by the folding helper: rotation, alignment and the shift are the helper's.
  bool HelperPlacesPage() const { return folderMode_ && settings_.SupJFM != 0; }
  ShiftEdit Horizontal() const;
  ShiftEdit Vertical() const;
  void InitializePlacementCombo(COwnCombo& combo, CStatic& icon, std::int32_t* setting, std::int32_t kind);
  void ShowShiftValues();
  void ShowShiftState();
  void ValidateShiftTyping(const ShiftEdit& edit);
  void ClampShift(const ShiftEdit& edit);

  PropertySheetContext* context_;
  DriverDevMode settings_{};
  bool folderMode_ = false;
  COwnCombo mirror_;
  COwnCombo rotation_;
  COwnCombo alignment_;
  CStatic mirrorIcon_;
  CStatic rotationIcon_;
  CStatic alignmentIcon_;
};
