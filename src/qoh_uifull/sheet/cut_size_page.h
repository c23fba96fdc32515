#pragma once
// CCutSizePage: the modal dialog "Cut size" of the basic page. The user chooses how a roll printer cuts the
// printed sheet (the cutting method and, for the custom method, a cutting length) and whether blank strips
// are added at the leading and the trailing edge, with their widths. All lengths are whole numbers in the
// unit of the settings. The dialog edits its own copy of the settings; the opener copies it back on IDOK.

#include <cstdint>

#include "settings/driver_devmode.h"
#include "sheet/own_combo.h"
#include "sheet/property_sheet_context.h"
#include "sheet/unit_limits.h"
#include "ui/afxwin.h"

class CCutSizePage : public CDialog {
 public:
  explicit CCutSizePage(CWnd* parent);

  // Set by the opener before DoModal.
  PropertySheetContext* context = nullptr;
  // The settings the dialog edits: a copy of the sheet's, taken when the dialog opens.
  DriverDevMode devMode{};

 protected:
  void DoDataExchange(CDataExchange* exchange);
  BOOL OnInitDialog();
  void OnOK();

  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnDefault();
  afx_msg void OnLeadClicked();
  afx_msg void OnTrailClicked();
  afx_msg void OnLeadChange();
  afx_msg void OnTrailChange();
  afx_msg void OnLeadKillFocus();
  afx_msg void OnTrailKillFocus();
  afx_msg void OnLengthKillFocus();
  afx_msg void OnMethodChange();
  DECLARE_MESSAGE_MAP()

 private:
  // The controls and limits of one strip.
  struct Strip {
    int box;
    int width;
    int range;
    int defaultIcon;
    int defaultText;
    std::int32_t offered;
    std::int32_t printerDefault;  // points of 1/72 inch
    UnitRange limits;
    std::int32_t* stored;
  };

  const PrinterDescription& Description() const { return *context->description; }
  Strip Lead();
  Strip Trail();
  UnitRange CutLengthLimits() const;
  void UpdateCutLength(bool setValue);
  void UpdateStrip(const Strip& strip);
  void UpdateEdgePicture();
  void ValidateStripTyping(const Strip& strip);
  void ClampStripWidth(const Strip& strip);
  void ClampCutLength();
  void ShowIconOf(int controlId, int iconId);

  COwnCombo methodCombo_;
  CStatic methodIcon_;
  std::int32_t cutRangeInchMin_ = 0;
  std::int32_t cutRangeInchMax_ = 0;
  bool pointDefaults_ = false;  // the description has UsePoint: printer defaults and inch maxima as given
};
