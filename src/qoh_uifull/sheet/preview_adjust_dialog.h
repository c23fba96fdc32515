#pragma once
// CPreviewAdjustDialog: what the two colour dialogs of the Image page share. Sliders set values of the
// settings' colour adjustment; every move rebuilds the preview picture's palette through the new values and
// repaints only the preview's rectangle, so the preview follows a dragged slider. The dialog works on a
// private copy of the sheet's settings, which the caller takes back after IDOK.

#include <cstdint>
#include <span>

#include "entry/help_display.h"
#include "settings/driver_devmode.h"
#include "sheet/dialog_texts.h"
#include "sheet/dib.h"
#include "sheet/property_sheet_context.h"
#include "ui/afxcmn.h"
#include "ui/afxwin.h"

// One slider: its controls and the value of the colour adjustment it sets, either a percentage or a
// channel gamma.
struct AdjustSlider {
  int sliderId;
  int nameId;
  int valueId;
  SHORT COLORADJUSTMENT::*percent;  // null for a gamma slider
  WORD COLORADJUSTMENT::*gamma;     // null for a percentage slider
  bool colourOnly;                  // disabled while the job prints grey
};

// What tells one colour dialog from the other.
struct PreviewDialogLayout {
  UINT templateId;
  const char* traceName;
  std::int32_t iconId;
  std::int32_t colourPictureId;  // the preview while the job prints in colour
  std::int32_t greyPictureId;    // and while it prints grey
  int previewXDivisor;           // the preview's left edge: client height x 10 / this
  std::span<const AdjustSlider> sliders;
  std::span<const DialogTextRow> texts;
  std::span<const ControlHelpRow> helpRows;
};

inline constexpr int kMaxAdjustSliders = 6;

class CPreviewAdjustDialog : public CDialog {
 public:
  CPreviewAdjustDialog(const PreviewDialogLayout& layout, CWnd* parent);

  // Takes a copy of the context's settings; called before DoModal.
  void SetContext(PropertySheetContext* context);
  // The working copy, which the caller copies back over its settings after IDOK.
  const DriverDevMode& settings() const { return settings_; }
  // The preview picture with the adjustment it currently shows.
  CDib& preview() { return preview_; }

 protected:
  // Overrides without the keyword: the message map's declaration carries none.
  BOOL OnInitDialog();
  void OnOK();

  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnPaint();
  afx_msg void OnDefault();
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  bool PrintsGrey() const { return settings_.Color > 0; }
  void LoadPreview();
  void ShowPosition(std::size_t index, int position);
  // Puts the slider's value into the preview's adjustment, rebuilds the palette and repaints the preview.
  void UpdatePreview(std::size_t index, int position);
  void EnableColourSliders();

  const PreviewDialogLayout layout_;
  PropertySheetContext* context_ = nullptr;
  DriverDevMode settings_{};
  CSliderCtrl sliders_[kMaxAdjustSliders];
  int lastPositions_[kMaxAdjustSliders] = {};
  CDib preview_;
  CRect repaintRect_;
};
