/*
 * Implements the User preferences tab. OnInitDialog fills the controls from the description, the
 * DEVMODE and the registry. The handlers write units, language and the update switch to the user's
 * stored settings at once, while SaveToDevMode copies units and the conflicts flag into the
 * DEVMODE on losing focus, OK and Apply. shownLanguage_ holds the language the texts are in, so
 * ShowFromDevMode switches languages only when the DEVMODE's differs. A language change clears the
 * shared context's language DLL and relabels the page, the tabs and the help path.
 */
#include "sheet/user_preferences_page.h"

#include "base/modules.h"
#include "entry/dialog_requests.h"
#include "entry/help_display.h"
#include "settings/debug_trace.h"
#include "settings/printer_configuration.h"
#include "settings/registry_operations.h"
#include "sheet/sheet_tab_titles.h"
#include "sheet/user_preferences_accounting.h"
#include "sheet/user_preferences_ids.h"
#include "sheet/user_preferences_language.h"
#include "sheet/user_preferences_tables.h"
#include "sheet/user_preferences_units.h"
#include "ui/commctrl.h"

namespace {

// Picture resources, chosen by the description's colour flag in LoadByFlag.
constexpr WORD kMonochromePicture = 369;
constexpr WORD kColourPicture = 244;
// ProfilShow 0 hides the Templates button, 1 shows it disabled, and any other value shows it
// enabled.
constexpr std::int32_t kTemplatesHidden = 0;
constexpr std::int32_t kTemplatesShownOff = 1;
constexpr int kSharedPrinterHost = 1;

}  // namespace

BEGIN_MESSAGE_MAP(CUserPreferences, CPropertyPage)
  ON_BN_CLICKED(IDC_PREFS_TEMPLATES, &CUserPreferences::OnTemplates)
  ON_CBN_SELCHANGE(IDC_PREFS_LANGUAGE, &CUserPreferences::OnSelchangeLanguage)
  ON_BN_CLICKED(IDC_PREFS_DEFAULT, &CUserPreferences::OnDefault)
  ON_BN_CLICKED(IDC_PREFS_MILLIMETRE, &CUserPreferences::OnUnits)
  ON_BN_CLICKED(IDC_PREFS_INCH, &CUserPreferences::OnUnits)
  ON_BN_CLICKED(IDC_PREFS_ACCOUNTING, &CUserPreferences::OnAccounting)
  ON_BN_CLICKED(IDC_PREFS_UPDATE_SWITCH, &CUserPreferences::OnUpdateSwitch)
  ON_WM_PAINT()
  ON_COMMAND(ID_HELP, &CUserPreferences::OnHelpButton)
  ON_WM_HELPINFO()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CUserPreferences::CUserPreferences(PropertySheetContext* context, const PageTitleEntry* titles, int titleCount,
                                   const std::int32_t* pagePresent)
    : CPropertyPage(IDD_USER_PREFERENCES_PAGE),
      context_(context),
      titles_(titles),
      titleCount_(titleCount),
      pagePresent_(pagePresent) {}

CUserPreferences::~CUserPreferences() = default;

void CUserPreferences::DoDataExchange(CDataExchange* exchange) {
  CPropertyPage::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_PREFS_MILLIMETRE, millimetre_);
  DDX_Control(exchange, IDC_PREFS_LANGUAGE, languageList_);
  DDX_Control(exchange, IDC_PREFS_UPDATE_SWITCH, updateSwitch_);
}

BOOL CUserPreferences::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  DebugTrace("----->CUserPreferences::OnInitDialog call");
  PrinterDescription& d = Description();
  // A zero mask would offer no language and leave the list empty; forcing bit 0 offers language
  // index 0.
  if (d.DefMask == 0) d.DefMask = 1;
  // Set before ShowFromDevMode so that the first fill does not run SwitchLanguage.
  shownLanguage_ = DevMode().LanguageIndex;
  LabelPage();
  FillLanguageList();
  ShowFromDevMode();
  if (CWnd* accounting = GetDlgItem(IDC_PREFS_ACCOUNTING)) accounting->EnableWindow(AccountingButtonEnabledAtStart(d));
  if (CWnd* templates = GetDlgItem(IDC_PREFS_TEMPLATES)) {
    templates->ShowWindow(d.ProfilShow == kTemplatesHidden ? SW_HIDE : SW_SHOW);
    templates->EnableWindow(d.ProfilShow != kTemplatesHidden && d.ProfilShow != kTemplatesShownOff);
  }
  SetUpUpdateSwitch();
  picture_.LoadByFlag(d.ColAv, context_->moduleInstance, kMonochromePicture, kColourPicture);
  // Runs after SetUpUpdateSwitch, because the refresh depends on host_, which is read there, and
  // it may override the start state set above.
  RefreshAccountingButton();
  return TRUE;
}

void CUserPreferences::LabelPage() {
  SetDialogTexts(*this, *context_, DevMode(), kUserPreferencesCaptionText, UserPreferencesTextRows());
}

void CUserPreferences::FillLanguageList() {
  languageList_.ResetContent();
  for (const std::int32_t language : OfferedLanguages(Description().DefMask)) {
    languageList_.AddString(SheetText(*context_, DevMode(), kFirstLanguageNameText + language));
  }
  const int item = LanguageItemFor(Description().DefMask, DevMode().LanguageIndex);
  // A result of -1 means no offered language lies at or below the current one, and the list is
  // left without a selection.
  if (item >= 0) languageList_.SetCurSel(item);
}

void CUserPreferences::SetUpUpdateSwitch() {
  updateSwitch_.ShowWindow(SW_SHOW);
  CRegistryOperations store(context_->printer);
  PrinterConfiguration configuration{};
  store.ReadPrinterConfiguration(&configuration);
  // The host is read only for printers with a back channel; a return of 0 is success.
  const bool hostRead = Description().BackChAv != 0 && store.ReadPrinterHost(host_, kSharedPrinterHost) == 0;
  // An empty host marks it as unknown for the accounting refresh.
  if (!hostRead) host_[0] = u'\0';
  const bool enabled = hostRead && configuration.autoUpdateForAllUsers != 0;
  updateSwitch_.EnableWindow(enabled);
  if (!enabled) return;
  std::int32_t switchedOff = 0;
  const bool read = store.ReadUserUpdatePolicy(&switchedOff) == 0;
  // When the user's policy cannot be read, the switch shows unchecked.
  updateSwitch_.SetCheck(read && switchedOff != 0 ? BST_CHECKED : BST_UNCHECKED);
}

void CUserPreferences::RefreshAccountingButton() {
  const std::optional<bool> enabled = AccountingButtonRefreshed(Description(), DevMode(), host_[0] != u'\0');
  if (!enabled) return;
  if (CWnd* accounting = GetDlgItem(IDC_PREFS_ACCOUNTING)) accounting->EnableWindow(*enabled);
}

void CUserPreferences::ShowUnits(std::int32_t unitsMm) {
  // The range call unchecks the other button, which relies on the two ids bounding the radio
  // group.
  CheckRadioButton(IDC_PREFS_MILLIMETRE, IDC_PREFS_INCH, unitsMm != 0 ? IDC_PREFS_MILLIMETRE : IDC_PREFS_INCH);
}

void CUserPreferences::SaveToDevMode() {
  // Only the millimetre button is read; any other state means inches.
  DevMode().UnitsMM = millimetre_.GetCheck() == BST_CHECKED ? 1 : 0;
  DevMode().ShowConflicts = IsDlgButtonChecked(IDC_PREFS_SHOW_CONFLICTS) == BST_CHECKED ? 1 : 0;
}

BOOL CUserPreferences::OnSetActive() {
  // Re-evaluated on each activation, because another page may have changed the DEVMODE's TicketAv.
  RefreshAccountingButton();
  return CPropertyPage::OnSetActive();
}

BOOL CUserPreferences::OnKillActive() {
  SaveToDevMode();
  return CPropertyPage::OnKillActive();
}

void CUserPreferences::OnOK() {
  SaveToDevMode();
  CPropertyPage::OnOK();
}

BOOL CUserPreferences::OnApply() {
  SaveToDevMode();
  return CPropertyPage::OnApply();
}

void CUserPreferences::OnSelchangeLanguage() {
  const int item = languageList_.GetCurSel();
  // A selection of -1 (nothing selected) changes nothing.
  if (item >= 0) ChangeLanguage(item);
}

void CUserPreferences::ChangeLanguage(int item) {
  DevMode().LanguageIndex = LanguageOfItem(Description().DefMask, item);
  // The new language is stored at once, not only at the sheet's OK.
  CRegistryOperations(context_->printer).SaveUserSettingsFromDevMode(&DevMode());
  SwitchLanguage();
}

void CUserPreferences::SwitchLanguage() {
  shownLanguage_ = DevMode().LanguageIndex;
  // The cached language DLL is the old language's: the next text loads the new one.
  if (context_->languageModule != nullptr) FreeLibrary(context_->languageModule);
  context_->languageModule = nullptr;
  RetitleTabs();
  LabelPage();
  FillLanguageList();
  // context_->helpPath then points into this page's buffer, which the other pages share.
  GetPrinterHelpPath(context_->printer, helpPath_, DevMode().LanguageIndex);
  context_->helpPath = helpPath_;
}

void CUserPreferences::RetitleTabs() {
  CWnd* sheet = GetParent();
  if (sheet == nullptr) return;
  SetSheetTabTitles(::GetDlgItem(sheet->m_hWnd, IDC_PROPSHEET_TAB), *context_, titles_, titleCount_, pagePresent_);
}

void CUserPreferences::OnUnits() {
  const std::int32_t unitsMm = millimetre_.GetCheck() == BST_CHECKED ? 1 : 0;
  // When the unit did not change, nothing is stored.
  if (!SwitchSettingsUnit(DevMode(), Description(), unitsMm)) return;
  CRegistryOperations(context_->printer).SaveUserSettingsFromDevMode(&DevMode());
}

void CUserPreferences::OnUpdateSwitch() {
  CRegistryOperations(context_->printer).StoreUserUpdatePolicy(updateSwitch_.GetCheck() == BST_CHECKED ? 1 : 0);
}

void CUserPreferences::OnTemplates() {
  // The profile dialog sees the page's current units and conflicts flag.
  SaveToDevMode();
  if (CurrentDialogs().ShowProfiles(m_hWnd, context_).result == IDOK) {
    if (CWnd* sheet = GetParent()) {
      // A loaded profile leaves the Apply button disabled.
      if (const HWND apply = ::GetDlgItem(sheet->m_hWnd, ID_APPLY_NOW)) ::EnableWindow(apply, FALSE);
    }
    // Every page reloads its controls from the profile-written DEVMODE.
    for (std::int32_t& reload : Description().PageReloadFlags) reload = 1;
    // The profile wrote the DEVMODE: the page's own controls would otherwise put the old values back.
    ShowFromDevMode();
  }
  RefreshAccountingButton();
}

void CUserPreferences::ShowFromDevMode() {
  ShowUnits(DevMode().UnitsMM);
  CheckDlgButton(IDC_PREFS_SHOW_CONFLICTS, DevMode().ShowConflicts != 0 ? BST_CHECKED : BST_UNCHECKED);
  if (DevMode().LanguageIndex != shownLanguage_) SwitchLanguage();
}

void CUserPreferences::OnDefault() {
  PrinterDescription& d = Description();
  CRegistryOperations store(context_->printer);
  updateSwitch_.SetCheck(BST_UNCHECKED);

  std::int32_t units = 0;
  // A stored units flag (read returns 1) replaces the description's DefUnits before the page uses
  // it.
  if (store.ReadUnitsFlag(&units) == 1) d.DefUnits = units;
  ShowUnits(d.DefUnits);
  // The result is ignored; the DEVMODE's lengths reset only when the unit actually changes.
  SwitchSettingsUnit(DevMode(), d, d.DefUnits);

  std::int32_t language = 0;
  if (store.GetLanguageIndex(&language) == 1) {
    d.DefLang = language;
  } else {
    // Without a stored language, item selection starts from language index 0.
    language = 0;
  }
  const int item = LanguageItemFor(d.DefMask, language);
  // Falls back to item 0 when no offered language lies at or below the chosen one.
  languageList_.SetCurSel(item >= 0 ? item : 0);
  ChangeLanguage(item >= 0 ? item : 0);

  // A zero ShowConfl leaves the box as the user set it.
  if (d.ShowConfl != 0) CheckDlgButton(IDC_PREFS_SHOW_CONFLICTS, static_cast<UINT>(d.ShowConfl));
  // The stored settings carry the conflicts flag: the DEVMODE takes the box's state first.
  SaveToDevMode();
  store.SaveUserSettingsFromDevMode(&DevMode());
}

void CUserPreferences::OnAccounting() { RunAccountingClick(*this, *context_); }

void CUserPreferences::OnPaint() {
  CPaintDC dc(this);
  picture_.Paint(m_hWnd, &dc);
}

void CUserPreferences::OnHelpButton() { ShowHelpTopic(m_hWnd, kUserPreferencesHelpTopic, context_->helpPath); }

BOOL CUserPreferences::OnHelpInfo(HELPINFO* info) {
  const auto rows = UserPreferencesHelpRows();
  ShowHelpInfoHelp(info, rows.data(), static_cast<int>(rows.size()), context_->helpPath);
  return CPropertyPage::OnHelpInfo(info);
}

void CUserPreferences::OnContextMenu(CWnd* window, CPoint) {
  // A right click on the page itself, or with no window, shows no help.
  if (window == nullptr || window->m_hWnd == m_hWnd) return;
  const auto rows = UserPreferencesHelpRows();
  ShowContextMenuHelp(this, window, rows.data(), static_cast<int>(rows.size()), context_->helpPath);
}
