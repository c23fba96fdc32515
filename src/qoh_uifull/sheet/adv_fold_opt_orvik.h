#pragma once
// CAdvFoldOptOrvik: the advanced folding options of the finishing page of the second folder family: the
// fold preference (compact, back panel covered, or with a binding edge of a width at the top or the left)
// and the folded packet (printer default, or a custom packet with an orientation, a width and a length).
// Widths and lengths are whole numbers in the unit of the settings. The dialog edits its own copy of the
// settings; the opener copies it back on IDOK.

#include <cstdint>
#include <initializer_list>

#include "settings/driver_devmode.h"
#include "sheet/property_sheet_context.h"
#include "ui/afxwin.h"

class CAdvFoldOptOrvik : public CDialog {
 public:
  explicit CAdvFoldOptOrvik(CWnd* parent);

  // Set by the opener before DoModal.
  PropertySheetContext* context = nullptr;
  // The settings the dialog edits: a copy of the sheet's, taken when the dialog opens.
  DriverDevMode devMode{};

 protected:
  void DoDataExchange(CDataExchange* exchange);
  BOOL OnInitDialog();
  void OnOK();

  afx_msg void OnDefault();
  afx_msg void OnPreferenceClicked();
  afx_msg void OnPacketClicked();
  afx_msg void OnStripChange();
  afx_msg void OnWidthChange();
  afx_msg void OnLengthChange();
  afx_msg void OnStripKillFocus();
  afx_msg void OnWidthKillFocus();
  afx_msg void OnLengthKillFocus();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // A length edit's limits in the unit of the settings.
  struct Limits {
    std::int32_t min = 0;
    std::int32_t max = 0;
    std::int32_t fallback = 0;
    bool Holds(std::int32_t value) const { return value >= min && value <= max; }
  };

  void EnableBindingEdge();
  void EnablePacket();
  void ValidateTyping(int editId, const Limits& limits);
  void CheckOnLeaving(int editId, const Limits& limits);
  void ShowPacketValue(int editId, int rangeId, std::int32_t stored, const Limits& limits);
  void FillList(CComboBox& list, std::initializer_list<std::int32_t> textIds, std::int32_t selected);

  CComboBox positionList_;
  CComboBox orientationList_;
  Limits strip_;
  Limits length_;
  Limits width_;
};
