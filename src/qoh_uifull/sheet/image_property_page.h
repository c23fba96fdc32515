#pragma once
// CImagePropertyPage: the third tab of the document property sheet. It edits how the job's graphics are made:
// the colour mode, the print-file resolution, the quality, print content or poster mode (by model), the colour
// feel and toner saving, and opens the colour adjustment, enhanced colours, data generation and stamp dialogs.

#include <cstdint>

#include "sheet/image_page_tables.h"
#include "sheet/image_page_template.h"
#include "sheet/image_page_toner_saving.h"
#include "sheet/own_combo.h"
#include "sheet/property_sheet_context.h"
#include "sheet/scalable_bmp.h"
#include "ui/afxdlgs.h"

class CImagePropertyPage : public CPropertyPage {
 public:
  CImagePropertyPage();

  // The sheet hands the page its context and the template the printer model asks for before adding it.
  void SetContext(PropertySheetContext* context) { context_ = context; }
  void UseTemplate(const ImagePageTemplate& chosen);

 protected:
  // Overrides without the keyword: the message map's declaration carries none.
  void DoDataExchange(CDataExchange* exchange);
  BOOL OnInitDialog();
  BOOL OnSetActive();
  BOOL OnKillActive();
  BOOL OnApply();

  afx_msg void OnPaint();
  afx_msg void OnSelchangeColor();
  afx_msg void OnSelchangeContent();
  afx_msg void OnSelchangeQuality();
  afx_msg void OnSelchangeResolution();
  afx_msg void OnSelchangeColorFeel();
  afx_msg void OnBUTTONAdvancedGraphic();
  afx_msg void OnButtonAdvDataGen();
  afx_msg void OnButtonEnhanceColors();
  afx_msg void OnButtonStamping();
  afx_msg void OnBUTTONDefault();
  afx_msg void ActivateApplyButton();
  afx_msg void OnHelp();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  DriverDevMode& DevMode() const { return *context_->devMode; }
  const PrinterDescription& Description() const { return *context_->description; }
  ImageModelGroup Group() const { return ImageModelGroupOf(Description().DrVer); }
  bool ColourFeelUsable() const { return Description().ColFeelAv != 0 && Description().AcqPrinterFlag != 0; }
  bool PosterCombo() const { return qualityCombo_ && Description().PosterAv != 0; }
  bool ReloadPending() const;

  void ShowTranslatedControlesName();
  // Fills the combos of the model group from the settings; `refill` keeps each combo's earlier binding.
  void FillGroupCombos(bool refill);
  void FillResolutionCombo(COwnCombo& combo, CWnd& icon, std::int32_t optionsControl, bool refill);
  void ShowQualityRelatedResolution();
  void DisplayColorFeel();
  void FillColourFeel();
  void TicketDisableItems();
  void ShowTonerSaving();
  void GetAndSaveCurrentControlsValues();
  void EnableColourSettings();
  bool EnhanceAllowed();
  // A dialog's working copy of the settings, taken over after IDOK.
  void TakeSettings(const DriverDevMode& settings);

  PropertySheetContext* context_ = nullptr;
  std::int32_t shownLanguage_ = 0;
  bool qualityCombo_ = true;  // false on the template without the 1024 combo
  TonerSavingAnswer toner_;
  CButton stamping_;
  CButton enhance_;
  CButton tonerSaving_;
  COwnCombo colourFeel_;
  COwnCombo resolution_;
  COwnCombo content_;
  COwnCombo quality_;
  COwnCombo colour_;
  CStatic resolutionIcon_;
  CStatic colourIcon_;
  CStatic qualityIcon_;
  CStatic contentIcon_;
  CScalableBMP picture_;
};
