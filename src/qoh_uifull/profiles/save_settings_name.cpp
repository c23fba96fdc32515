/*
 * Asks for a template name and checks it on OK. A backslash shows the error dialog with code 1022,
 * and the default profile's name in any letter case shows a message box. Either refusal puts the
 * focus back in the edit box and keeps the dialog open. A name that passes goes to the data
 * exchange, which enforces the 20-character limit.
 */
#include "profiles/save_settings_name.h"

#include "profiles/profile_store_error.h"
#include "profiles/profiles_dialog.h"
#include "profiles/profiles_dialog_ids.h"
#include "sheet/dialog_texts.h"

namespace {

constexpr std::int32_t kTitleText = 3134;
constexpr std::int32_t kNameHoldsBackslashError = 1022;
constexpr std::int32_t kDefaultNameText = 3138;
constexpr std::int32_t kAttentionText = 3057;

constexpr DialogTextRow kTexts[] = {
    {IDC_SAVE_SETTINGS_LABEL, 3102},
    {IDCANCEL, 3100},
};

}  // namespace

SaveSettingsName::SaveSettingsName(CWnd* parent) : CDialog(IDD_SAVE_SETTINGS_NAME, parent) {}

void SaveSettingsName::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Text(exchange, IDC_SAVE_SETTINGS_NAME, name_);
  DDV_MaxChars(exchange, name_, kProfileNameChars);
}

BOOL SaveSettingsName::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDialogTexts(*this, *context_, *context_->devMode, kTitleText, kTexts);
  GetDlgItem(IDC_SAVE_SETTINGS_NAME)->SetFocus();
  // The focus is set here, not by the dialog manager.
  return FALSE;
}

void SaveSettingsName::OnOK() {
  CString typed;
  // Read from the control itself, because name_ is filled only by the data exchange inside
  // CDialog::OnOK.
  GetDlgItemText(IDC_SAVE_SETTINGS_NAME, typed);
  if (typed.Find(u'\\') >= 0) {
    ShowProfileErrorDialog(m_hWnd, *context_, kNameHoldsBackslashError);
    RefuseName();
    return;
  }
  if (typed.CompareNoCase(kDefaultProfileName) == 0) {
    MessageBox(SheetText(*context_, *context_->devMode, kDefaultNameText),
               SheetText(*context_, *context_->devMode, kAttentionText), MB_ICONERROR);
    RefuseName();
    return;
  }
  // The data exchange refuses a name that is too long and keeps the dialog open.
  CDialog::OnOK();
}

// Only moves the focus; the typed text stays in place for correction.
void SaveSettingsName::RefuseName() { GetDlgItem(IDC_SAVE_SETTINGS_NAME)->SetFocus(); }
