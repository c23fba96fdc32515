// The Basic page's buttons that open a dialog over the page: the custom paper sizes, the printed area and
// the cut size. The area and cut dialogs edit a copy of the settings, which replaces the sheet's only on OK.

#include "entry/dialog_requests.h"
#include "sheet/basic_property_page.h"
#include "sheet/cut_size_page.h"
#include "sheet/old_printable_area.h"
#include "sheet/printable_area.h"
#include "sheet/stored_form_copy.h"

namespace {

template <class Dialog>
bool RunOnCopyOfSettings(CWnd* page, PropertySheetContext* context) {
  Dialog dialog(page);
  dialog.context = context;
  if (dialog.DoModal() != IDOK) return false;
  CopyStoredForm(dialog.devMode, *context->devMode);
  return true;
}

}  // namespace

void CBasicPropertyPage::OnCustomSize() {
  // Whatever button closed the dialog, a changed list of sizes is shown.
  if (!CurrentDialogs().ShowCustomPaperSizes(m_hWnd, context_).changed) return;
  ShowPaperList(PaperListMode::kAfterCustomSizes);
  DevMode().dmPublic.dmFields |= DM_PAPERSIZE;
}

void CBasicPropertyPage::OnPrintedArea() {
  const bool changed = Description().NewMarg != 0 ? RunOnCopyOfSettings<CPrintableArea>(this, context_)
                                                  : RunOnCopyOfSettings<COldPrintableArea>(this, context_);
  if (changed) SetModified();
}

void CBasicPropertyPage::OnCutSize() {
  if (RunOnCopyOfSettings<CCutSizePage>(this, context_)) SetModified();
}
