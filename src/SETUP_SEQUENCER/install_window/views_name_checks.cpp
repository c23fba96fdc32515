// The install window's checks of the typed names: forbidden characters are taken out at once (with the
// error dialog), and Next is usable only while the names it needs are there.

#include "error_dialog/error_message_dlg.h"
#include "install_window/install_window_ids.h"
#include "install_window/user_action_texts.h"
#include "install_window/views.h"

namespace {

constexpr int kInvalidPrinterName = 16;
constexpr int kInvalidShareName = 17;

}  // namespace

void CViews::ShowNameError(int errorCode) {
  CErrorMessageDlg dialog(this);
  dialog.SetLanguage(m_nLanguage);
  dialog.SetTranslator(&m_panel.m_translator);
  dialog.SetErrorCode(errorCode);
  dialog.DoModal();
}

void CViews::OnPrinterNameChanged() {
  // The check's error dialog would serve the engine's next page in its own loop, under this handler.
  if (AnswerPending()) return;
  m_strPrinterName = ControlText(m_hWnd, IDC_WIZ_EDIT, kTypedNameLimit);
  if (!m_strPrinterName.empty() && RemoveForbiddenPrinterNameCharacters(m_strPrinterName)) {
    // Kept before the edit changes again (putting the text back notifies anew).
    const std::u16string corrected = m_strPrinterName;
    ShowNameError(kInvalidPrinterName);
    SetDlgItemText(IDC_WIZ_EDIT, corrected.c_str());
  }
  const bool upgradeOnlyChosen = m_content.m_radios[2].m_bShown && IsDlgButtonChecked(IDC_WIZ_CHOICE3) == BST_CHECKED;
  const bool shareNameMissing = m_content.m_bShareNameInUse && IsDlgButtonChecked(IDC_WIZ_SHARE_YES) == BST_CHECKED &&
                                TrimmedText(std::u16string_view(m_strShareName.GetString())).empty();
  const bool nameMissing = TrimmedText(m_strPrinterName).empty() || shareNameMissing;
  if (m_pNext) m_pNext->EnableWindow(upgradeOnlyChosen || !nameMissing);
}

void CViews::OnShareNameChanged() {
  if (AnswerPending()) return;
  std::u16string shareName = ControlText(m_hWnd, IDC_WIZ_SHARE_NAME, kShareNameLimit);
  const bool removed = RemoveForbiddenShareNameCharacters(shareName);
  m_strShareName = CString(std::u16string_view(shareName));
  if (removed) {
    ShowNameError(kInvalidShareName);
    SetDlgItemText(IDC_WIZ_SHARE_NAME, shareName.c_str());
  }
  const bool bothNames = !TrimmedText(m_strPrinterName).empty() && !TrimmedText(shareName).empty();
  if (m_pNext) m_pNext->EnableWindow(bothNames);
}
