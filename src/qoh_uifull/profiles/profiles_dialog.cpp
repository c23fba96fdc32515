/*
 * Sets up the Templates dialog and handles its list selection, its Save, Delete and Close buttons,
 * and its help. OnInitDialog copies the sheet's stored form into the working settings, sets the
 * texts, fills the list and selects its first entry. Each path that changes the selection ends in
 * UpdateDeleteButton, which disables Delete while the default profile's name is selected. F1 help
 * and context-menu help read the same control-to-topic table.
 */
#include "profiles/profiles_dialog.h"

#include <iterator>

#include "entry/help_display.h"
#include "profiles/profile_store_error.h"
#include "profiles/profiles_dialog_ids.h"
#include "profiles/save_settings_name.h"
#include "settings/debug_trace.h"
#include "sheet/dialog_texts.h"
#include "sheet/stored_form_copy.h"

namespace {

constexpr std::int32_t kTitleText = 6188;

constexpr DialogTextRow kTexts[] = {
    {IDC_PROFILES_NEW, 3119},    {IDOK, 3120},
    {IDC_PROFILES_DELETE, 3106}, {IDC_PROFILES_IMPORT, 3121},
    {IDC_PROFILES_EXPORT, 3122}, {IDC_PROFILES_CLOSE, 3104},
};

constexpr ControlHelpRow kHelpRows[] = {
    {IDC_PROFILES_NEW, u"M026310"},    {IDOK, u"M026312"},
    {IDC_PROFILES_DELETE, u"M026311"}, {IDC_PROFILES_IMPORT, u"M026313"},
    {IDC_PROFILES_EXPORT, u"M026313"}, {IDC_PROFILES_LIST, u"M026315"},
};
// Derived from the table, so the count passed to both help functions stays in step when rows are
// added or removed.
constexpr int kHelpRowCount = static_cast<int>(std::size(kHelpRows));

}  // namespace

BEGIN_MESSAGE_MAP(CProfiles, CDialog)
ON_BN_CLICKED(IDC_PROFILES_NEW, &CProfiles::OnSaveCurrent)
ON_BN_CLICKED(IDC_PROFILES_DELETE, &CProfiles::OnDelete)
ON_BN_CLICKED(IDC_PROFILES_IMPORT, &CProfiles::OnImport)
ON_BN_CLICKED(IDC_PROFILES_EXPORT, &CProfiles::OnExport)
ON_BN_CLICKED(IDC_PROFILES_CLOSE, &CProfiles::OnClose)
ON_LBN_SELCHANGE(IDC_PROFILES_LIST, &CProfiles::OnSelchangeList)
ON_WM_HELPINFO()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CProfiles::CProfiles(CWnd* parent) : CDialog(IDD_PROFILES, parent) {}

void CProfiles::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_PROFILES_LIST, list_);
}

BOOL CProfiles::OnInitDialog() {
  DebugTrace("----->CProfiles::OnInitDialog call");
  CDialog::OnInitDialog();
  // The working settings start as the sheet's current stored form, so they hold the sheet's data
  // before any profile is read.
  CopyStoredForm(*context_->devMode, working_);
  SetDialogTexts(*this, *context_, *context_->devMode, kTitleText, kTexts);
  FillList();
  // On an empty list SetCurSel(0) selects nothing, and SelectedProfileName then gives an empty
  // name, which keeps Delete enabled.
  list_.SetCurSel(0);
  UpdateDeleteButton();
  SendMessage(WM_SETICON, ICON_BIG,
              reinterpret_cast<LPARAM>(LoadIconW(context_->moduleInstance, MAKEINTRESOURCEW(IDI_PROFILES))));
  return TRUE;
}

int CProfiles::LanguageIndex() const { return context_->devMode->LanguageIndex; }

CString CProfiles::Text(std::int32_t textId) const { return SheetText(*context_, *context_->devMode, textId); }

void CProfiles::ShowProfileError(int errorCode, const CString& insert) const {
  ShowProfileErrorDialog(m_hWnd, *context_, errorCode, insert.GetString());
}

CString CProfiles::SelectedProfileName() const {
  CString name;
  const int selected = list_.GetCurSel();
  // With no selection the name stays empty, so GetText is never called with LB_ERR as the index.
  if (selected != LB_ERR) list_.GetText(selected, name);
  return name;
}

void CProfiles::UpdateDeleteButton() {
  GetDlgItem(IDC_PROFILES_DELETE)->EnableWindow(SelectedProfileName() != kDefaultProfileName);
}

void CProfiles::SelectFirstWhenNone() {
  if (list_.GetCurSel() == LB_ERR) list_.SetCurSel(0);
  UpdateDeleteButton();
}

void CProfiles::OnSelchangeList() { UpdateDeleteButton(); }

void CProfiles::OnSaveCurrent() {
  // Runs before the name is asked for, because SaveProfileAs stores the working stamp record
  // together with the settings.
  FillStampFromPrinter();
  SaveSettingsName ask(this);
  ask.SetContext(context_);
  // Cancel, or OK with an empty name, stores nothing.
  if (ask.DoModal() != IDOK || ask.name().IsEmpty()) return;
  SaveProfileAs(ask.name(), *context_->devMode);
  // After a save the list may have changed; this reselects the first entry when nothing is
  // selected and refreshes Delete.
  SelectFirstWhenNone();
}

void CProfiles::OnDelete() {
  const int selected = list_.GetCurSel();
  if (selected == LB_ERR || list_.GetTextLen(selected) <= 0) return;
  const CString name = SelectedProfileName();
  // This check applies even if the button is somehow enabled: the default profile is never
  // deleted.
  if (name == kDefaultProfileName) return;
  // The name is recorded here because DeleteProfile receives only the list position.
  currentName_ = name;
  DeleteProfile(selected);
}

void CProfiles::OnClose() { EndDialog(IDCANCEL); }

BOOL CProfiles::OnHelpInfo(HELPINFO* info) {
  ShowHelpInfoHelp(info, kHelpRows, kHelpRowCount, context_->helpPath);
  return TRUE;
}

void CProfiles::OnContextMenu(CWnd* window, CPoint) {
  ShowContextMenuHelp(this, window, kHelpRows, kHelpRowCount, context_->helpPath);
}
