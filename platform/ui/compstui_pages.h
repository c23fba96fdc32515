#pragma once
// The pages of a COMPROPSHEETUI: each DLGPAGE becomes a property sheet page run by the caller's own
// dialog procedure, with the caller's callback told of an apply (CPSUICB_REASON_APPLYNOW).

#include "ui/compstui.h"

namespace winplat::ui {

// One DLGPAGE page, kept for as long as its sheet runs.
struct DlgPageContext {
  COMPROPSHEETUI ui;
  DLGPROC procedure;
  PSPINFO psp_info;
  PROPSHEETPAGEW forwarded;  // what the caller's procedure receives with WM_INITDIALOG
};

// The sheet page for `page` of `context.ui`; null with ERROR_NOT_SUPPORTED for a page without a procedure of
// its own (one built from OPTITEMs alone).
HPROPSHEETPAGE create_dlgpage(DlgPageContext& context, const DLGPAGE& page);

}  // namespace winplat::ui
