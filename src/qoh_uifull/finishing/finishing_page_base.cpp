/*
 * Binds a finishing page to its sheet and gives the derived pages their helpers. The constructor
 * copies the request's context, settings, printer, description, result cell and language index
 * into fields that the accessors and helpers read later. OnPaint draws whatever picture
 * LoadPictureAndReport loaded into picture_. Texts come from the sheet's text table in the
 * settings' language, and the control helpers reach the dialog's controls by id.
 */
#include "finishing/finishing_page_base.h"

#include "entry/printer_helpers.h"
#include "sheet/page_titles.h"

namespace {

// Picture resource ids handed to LoadByFlag, which picks between them by the description's colour
// flag.
constexpr WORD kMonochromePicture = 369;
constexpr WORD kColourPicture = 244;

}  // namespace

BEGIN_MESSAGE_MAP(CFinishingPageBase, CPropertyPage)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CFinishingPageBase::CFinishingPageBase(UINT templateId, const FinishingPageRequest& binding)
    : CPropertyPage(templateId),
      context_(binding.context),
      settings_(binding.devMode),
      printer_(binding.printer),
      description_(binding.description),
      result_(binding.result),
      languageIndex_(binding.languageIndex) {}

void CFinishingPageBase::OnPaint() {
  CPaintDC dc(this);
  picture_.Paint(m_hWnd, &dc);
}

CString CFinishingPageBase::Text(std::int32_t textId) const { return SheetText(*context_, *settings_, textId); }

void CFinishingPageBase::TranslateRows(std::span<const DialogTextRow> rows) {
  for (const DialogTextRow& row : rows) {
    const CString text = Text(row.textId);
    // An empty text keeps the template's own caption, so a missing translation never blanks a
    // control.
    if (!text.IsEmpty()) SetDlgItemText(row.controlId, text);
  }
}

// GetDlgItem's result is used without a check, so the id must name a control of this page's
// template.
void CFinishingPageBase::ShowControl(int id, bool shown) { GetDlgItem(id)->ShowWindow(shown ? SW_SHOW : SW_HIDE); }

void CFinishingPageBase::EnableControl(int id, bool enabled) { GetDlgItem(id)->EnableWindow(enabled ? TRUE : FALSE); }

void CFinishingPageBase::CheckControl(int id, bool checked) {
  CheckDlgButton(id, checked ? BST_CHECKED : BST_UNCHECKED);
}

bool CFinishingPageBase::IsChecked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

void CFinishingPageBase::LoadPictureAndReport() {
  picture_.LoadByFlag(Description().ColAv, context_->moduleInstance, kMonochromePicture, kColourPicture);
  // The result cell starts as cancelled, and a page bound without a cell skips this.
  if (result_ != nullptr) *result_ = kSheetResultCancelled;
}

void CFinishingPageBase::MarkModified() { SetModified(); }

void CFinishingPageBase::StoreUserDefaultWhenAsked() {
  // Only in the sheet's user-default mode are the stored public settings written as the printer's
  // per-user default.
  if (context_->userDefaultMode) SetUserDefaultDevMode(printer_, &Settings().dmPublic);
}

std::int32_t& CFinishingPageBase::RefreshFlag() const {
  // A reference is returned so that callers can read or reset the description's flag in place.
  return description_->PageReloadFlags[kFinishingPageKind];
}
