/*
 * Prompts for the printer's name. The edit is limited to 127 characters, and OK trims blanks and
 * refuses an empty result with a message. AskNewPrinterName copies the caller's buffer into the
 * dialog and copies the accepted name back.
 */
#include "finishing/printer_name_dialog.h"

#include <algorithm>
#include <string>

#include "finishing/configuration_text_ids.h"
#include "finishing/configuration_texts.h"
#include "finishing/printer_configuration_ids.h"
#include "settings/debug_trace.h"

namespace {

// Trims spaces only, not tabs. For example, "  host  " gives "host", and all blanks gives an empty
// string. Once a non-blank is found, find_last_not_of cannot return npos.
std::u16string TrimBlanks(const std::u16string& text) {
  const std::size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string::npos) return {};
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

}  // namespace

CPrinterNameDlg::CPrinterNameDlg(int languageIndex, HANDLE printer)
    : CDialog(IDD_PRINTER_NAME, nullptr), languageIndex_(languageIndex), printer_(printer) {}

void CPrinterNameDlg::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Text(exchange, IDC_PRINTER_NAME_EDIT, name_);
  // 127 characters leave room for the terminator in the caller's 128-character buffer.
  DDV_MaxChars(exchange, name_, kPrinterNameChars - 1);
}

BOOL CPrinterNameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // An empty text is treated as not found and keeps the template's text. Control 0 stands for the
  // window caption.
  const auto setIfFound = [this](int controlId, UINT textId) {
    const std::u16string text = ConfigurationText(textId, languageIndex_, printer_);
    if (text.empty()) return;
    if (controlId == 0) {
      SetWindowText(text.c_str());
    } else {
      SetDlgItemText(controlId, text.c_str());
    }
  };
  setIfFound(0, kTextConnect);
  setIfFound(IDC_PRINTER_NAME_LABEL, kTextHostPrompt);
  setIfFound(IDCANCEL, kTextCancel);
  return TRUE;
}

void CPrinterNameDlg::OnOK() {
  // UpdateData fails when the length check rejects the edit, and the dialog stays open.
  if (!UpdateData(TRUE)) return;
  const std::u16string trimmed = TrimBlanks(std::u16string(name_.GetString()));
  if (trimmed.empty()) {
    const std::u16string text = ConfigurationText(kTextEnterPrinterName, languageIndex_, printer_);
    const std::u16string caption = ConfigurationText(kTextError, languageIndex_, printer_);
    MessageBoxW(GetSafeHwnd(), text.c_str(), caption.c_str(), MB_OK);
    return;
  }
  // Stores the trimmed name so GetPrinterNameText returns it after DoModal.
  name_ = CString(std::u16string_view(trimmed));
  EndDialog(IDOK);
}

int AskNewPrinterName(WCHAR name[kPrinterNameChars], unsigned languageIndex, HANDLE printer) {
  DebugTrace("----->AskNewPrinterName call");
  CPrinterNameDlg dialog(static_cast<int>(languageIndex), printer);
  // The search stops at 127 characters, so an unterminated buffer offers only its first 127.
  const WCHAR* offeredEnd = std::find(name, name + kPrinterNameChars - 1, u'\0');
  dialog.SetPrinterNameText(CString(std::u16string_view(name, static_cast<std::size_t>(offeredEnd - name))));
  const int result = static_cast<int>(dialog.DoModal());
  // Any other result, including a failed DoModal, is reported as IDCANCEL and leaves the buffer
  // untouched.
  if (result != IDOK) return IDCANCEL;
  const CString accepted = dialog.GetPrinterNameText();
  // A longer name is cut to 127 characters, and the terminator goes at name[kept].
  const int kept = std::min(accepted.GetLength(), kPrinterNameChars - 1);
  std::copy_n(accepted.GetString(), kept, name);
  name[kept] = u'\0';
  return IDOK;
}
