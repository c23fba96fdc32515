#pragma once
// CLayoutPropertyPage: the second tab of the document property sheet. It edits how the page image is
// scaled: the printer's default, to the media, or a free percentage of width and height (with the height
// following the width when the aspect ratio is kept). Its More button opens the advanced layout.

#include <cstdint>

#include "sheet/layout_scale_text.h"
#include "sheet/property_sheet_context.h"
#include "sheet/scalable_bmp.h"
#include "ui/afxdlgs.h"

class CLayoutPropertyPage : public CPropertyPage {
 public:
  CLayoutPropertyPage();
  // The sheet's context, set before the page is added.
  void SetContext(PropertySheetContext* context) { context_ = context; }

 protected:
  // Overrides without the keyword: the message map's declaration carries none.
  void DoDataExchange(CDataExchange* exchange);
  BOOL OnInitDialog();
  BOOL OnSetActive();
  BOOL OnKillActive();
  BOOL OnApply();

  afx_msg void OnPaint();
  afx_msg void OnRadioPrinterDefault();
  afx_msg void OnRadioToMedia();
  afx_msg void OnRadioPercentage();
  afx_msg void OnCheckKeepRatio();
  afx_msg void OnChangeScaleX();
  afx_msg void OnChangeScaleY();
  afx_msg void OnKillfocusScaleX();
  afx_msg void OnKillfocusScaleY();
  afx_msg void OnButtonMore();
  afx_msg void OnBUTTONDefault();
  afx_msg void OnHelpButton();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // One of the two percentage edits with the settings it shows.
  struct ScaleEdit {
    int control;
    std::uint16_t* whole;
    std::int16_t* tenths;
  };

  DriverDevMode& DevMode() const { return *context_->devMode; }
  const PrinterDescription& Description() const { return *context_->description; }
  ScaleEdit WidthEdit() const;
  ScaleEdit HeightEdit() const;
  bool ReloadPending() const;
  // PSM_CHANGED to the sheet, for the user's changes only: the page's own start changes nothing.
  void ActivateApplyButton();

  void ShowTranslatedControlesName();
  void TakeLanguageSeparators();
  void ShowScaleRange();
  void ShowScaleValues();
  void ShowScaleMode();
  void ShowScaleIcon();
  void EnableScaleEdits();
  void TicketDisableItems();
  // "To media" needs a media source chosen by the user that is not the manual feed.
  bool ToMediaOffered() const;
  void ApplyToMediaAvailability();
  // The description's default mode, or the printer's default when that mode cannot be chosen now.
  std::int32_t DefaultScaleMode() const;
  void ReloadFromDevMode();
  void SetScaleMode(std::int32_t mode);
  // The keep-ratio state taken from the check box, the height edit following it.
  void ApplyKeepRatio();

  std::u16string EditText(int control) const;
  void FilterEditText(int control);
  void ReadScaleEdit(const ScaleEdit& edit);
  void ReadScaleEdits();
  // The height edit's text, and the height setting, made the width's.
  void CopyWidthToHeight();
  void HeightFollowsWidth();
  void ClampScaleEdit(const ScaleEdit& edit);
  void GetAndSaveCurrentControlsValues();

  PropertySheetContext* context_ = nullptr;
  CScalableBMP picture_;
  CStatic scaleIcon_;
  CButton keepRatio_;
  std::int32_t shownLanguage_ = 0;
  ScaleSeparators separators_{u'.', u','};
  bool initialised_ = false;  // edits filled by the page itself raise no filter before this
  int textLimit_ = 2;
};
