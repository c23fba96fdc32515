/*
 * Shows the translated warning and, on OK, reports the "don't show" box in m_checkResult. The four
 * text loads share one language-module cache, which is freed before OnInitDialog returns.
 */
#include "sheet/warning_dialog.h"

#include "base/modules.h"
#include "entry/translated_string.h"
#include "sheet/warning_dialog_ids.h"

namespace {

constexpr UINT kCaptionId = 11000;
constexpr UINT kMessageId = 3223;
constexpr UINT kDontShowId = 3222;
constexpr UINT kOkId = 4001;

}  // namespace

CWarningDialog::CWarningDialog(CWnd* parent) : CDialog(IDD_PLOT_DRIVER_WARNING, parent) {}

void CWarningDialog::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_WARNING_DONT_SHOW, dontShowAgain_);
}

// An empty text leaves the template's.
void CWarningDialog::SetTextOf(int controlId, UINT stringId, HMODULE* cache) {
  CString text;
  LoadTranslatedString(text, stringId, m_languageIndex, m_printer, cache);
  if (text.IsEmpty()) return;
  if (controlId == 0) {
    SetWindowText(text);
  } else {
    SetDlgItemText(controlId, text);
  }
}

BOOL CWarningDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  HMODULE languageModule = nullptr;
  SetTextOf(0, kCaptionId, &languageModule);
  SetTextOf(IDC_WARNING_MESSAGE, kMessageId, &languageModule);
  // The second line is always cleared, leaving only the translated message.
  SetDlgItemText(IDC_WARNING_SECOND_LINE, u"");
  SetTextOf(IDC_WARNING_DONT_SHOW, kDontShowId, &languageModule);
  SetTextOf(IDOK, kOkId, &languageModule);
  // Reset at start, so closing the dialog any way other than OK leaves 0.
  m_checkResult = 0;
  dontShowAgain_.SetCheck(BST_UNCHECKED);
  if (languageModule != nullptr) FreeLibrary(languageModule);
  return TRUE;
}

void CWarningDialog::OnOK() {
  // Only OK records the box's state.
  m_checkResult = dontShowAgain_.GetCheck() == BST_CHECKED ? 1 : 0;
  CDialog::OnOK();
}
