// The Image page's answers to the user's choices in its combos and to its Defaults button.

#include "sheet/image_page_ids.h"
#include "sheet/image_property_page.h"

void CImagePropertyPage::OnSelchangeColor() {
  DriverDevMode& devMode = DevMode();
  devMode.Color = colour_.GetSelectedValue();
  EnableColourSettings();
  // The icons show the grey variants while the job prints grey.
  colour_.UpdateIcon();
  content_.UpdateIcon();
  if (PosterCombo()) {
    // True black-and-white vectors are never printed as a poster.
    if (devMode.Color == kBlackAndWhiteVector) quality_.SelectDefault();
    quality_.EnableWindow(devMode.Color != kBlackAndWhiteVector);
  }
  quality_.UpdateIcon();
  if (Group() == ImageModelGroup::kFirstModel) resolution_.UpdateIcon();
  ShowQualityRelatedResolution();
  DisplayColorFeel();
  TicketDisableItems();
  ActivateApplyButton();
}

void CImagePropertyPage::OnSelchangeContent() {
  content_.UpdateIcon();
  ShowQualityRelatedResolution();
  ActivateApplyButton();
}

void CImagePropertyPage::OnSelchangeQuality() {
  quality_.UpdateIcon();
  ShowQualityRelatedResolution();
  ActivateApplyButton();
}

void CImagePropertyPage::OnSelchangeResolution() {
  resolution_.UpdateIcon();
  ShowQualityRelatedResolution();
  ActivateApplyButton();
}

void CImagePropertyPage::OnSelchangeColorFeel() {
  DevMode().ColorFeel = colourFeel_.GetSelectedValue();
  enhance_.EnableWindow(EnhanceAllowed());
  ActivateApplyButton();
}

// Toner saving, the data generation, the colour adjustments, the enhanced colours and the stamps keep their
// values: only the combos go back to the printer's defaults.
void CImagePropertyPage::OnBUTTONDefault() {
  DriverDevMode& devMode = DevMode();
  colour_.SelectDefault();
  devMode.Color = colour_.GetSelectedValue();
  EnableColourSettings();
  content_.SelectDefault();
  if (qualityCombo_) {
    quality_.SelectDefault();
    if (PosterCombo()) quality_.EnableWindow(devMode.Color != kBlackAndWhiteVector);
  }
  if (Group() == ImageModelGroup::kFirstModel) resolution_.SelectDefault();
  ShowQualityRelatedResolution();
  if (ColourFeelUsable()) {
    if (devMode.Color == 0 && colourFeel_.GetCount() == 0) FillColourFeel();
    colourFeel_.SelectDefault();
    enhance_.EnableWindow(EnhanceAllowed());
  } else {
    colourFeel_.EnableWindow(FALSE);
    enhance_.EnableWindow(FALSE);
  }
  TicketDisableItems();
  ActivateApplyButton();
}
