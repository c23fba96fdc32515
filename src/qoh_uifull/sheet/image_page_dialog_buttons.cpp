// The Image page's buttons that open option dialogs. Each dialog works on its own copy of the settings; the
// page takes it over only after OK.

#include "sheet/colour_dialog.h"
#include "sheet/data_generation.h"
#include "sheet/enhance_colors_dialog.h"
#include "sheet/grey_dialog.h"
#include "sheet/image_property_page.h"
#include "sheet/stamping_dialog.h"
#include "sheet/stored_form_copy.h"

namespace {

// Runs a dialog over a copy of the context's settings; true after OK.
template <class Dialog>
bool RunOnSettingsCopy(Dialog& dialog, PropertySheetContext* context) {
  dialog.SetContext(context);
  if (dialog.DoModal() != IDOK) return false;
  CopyStoredForm(dialog.settings(), *context->devMode);
  return true;
}

}  // namespace

void CImagePropertyPage::OnBUTTONAdvancedGraphic() {
  DevMode().Color = colour_.GetSelectedValue();
  bool taken = false;
  if (DevMode().Color == 0) {
    CColourDialog dialog(this);
    taken = RunOnSettingsCopy(dialog, context_);
  } else {
    CGreyDialog dialog(this);
    taken = RunOnSettingsCopy(dialog, context_);
  }
  if (taken) ActivateApplyButton();
}

void CImagePropertyPage::OnButtonAdvDataGen() {
  CDataGeneration dialog(context_, this);
  if (dialog.DoModal() != IDOK || !dialog.changed) return;
  DriverDevMode& devMode = DevMode();
  dialog.ApplyChoicesTo(devMode);
  // The inked-area choice travels in the job ticket; without a ticket it falls back to 1.
  if (devMode.TicketAv == 0) devMode.InkedArea = 1;
  TicketDisableItems();
  ActivateApplyButton();
}

void CImagePropertyPage::OnButtonEnhanceColors() {
  CEnhanceColorsDialog dialog(this);
  if (RunOnSettingsCopy(dialog, context_)) ActivateApplyButton();
}

void CImagePropertyPage::OnButtonStamping() {
  CStamping dialog(this);
  if (RunOnSettingsCopy(dialog, context_)) ActivateApplyButton();
}
