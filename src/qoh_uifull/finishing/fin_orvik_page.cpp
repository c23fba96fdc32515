/*
 * Runs a Finishing property page whose finishing option lives in FinVal of the driver settings,
 * with fold method, fold configuration, page corner, fold option and delivery as dependent
 * choices. OnInitDialog and OnSetActive fill the three combos from the settings, drop options the
 * paper source does not allow, and show or hide the fold controls for the current FinVal. The
 * change handlers write single fields back and mark the page modified. OnKillActive and OnApply
 * both rebuild the settings from the controls through StoreSettings, which resets every dependent
 * field first.
 */
#include "finishing/fin_orvik_page.h"

#include <iterator>

#include "entry/help_display.h"
#include "finishing/finishing_option_numbers.h"
#include "finishing/finishing_page_ids.h"
#include "settings/debug_trace.h"
#include "sheet/adv_fold_opt_orvik.h"
#include "sheet/delivery_rules.h"
#include "sheet/stored_form_copy.h"

namespace {

// Passed as the last argument of the combo initialize calls for the fold methods, fold
// configurations and page corner.
constexpr std::int32_t kFoldMethodKind = 5;
constexpr std::int32_t kFoldConfigKind = 24;
constexpr std::int32_t kPageCornerKind = 25;

// FinVal and related values that this page tests; kNotYetSet makes OnInitDialog derive a finishing
// value.
constexpr std::int32_t kNotYetSet = 0;
constexpr std::int32_t kFolder = 10;
constexpr std::int32_t kFolderWithConfig = 11;
constexpr std::int32_t kConfigWithChoices = 1;
constexpr std::int32_t kFullFold = 4;
constexpr std::int32_t kFirstFoldOnly = 5;
constexpr std::int32_t kStacker = 8;
constexpr std::int32_t kBelt1 = 9;

// Text ids for the shared label, which reads as fold configuration or fold method depending on
// FinVal.
constexpr std::int32_t kFoldConfigText = 6419;
constexpr std::int32_t kFoldMethodText = 3287;

constexpr DialogTextRow kTexts[] = {
    {IDC_FIN_FINISHER_LABEL, 3173},     {IDC_ORVIK_FOLD_CONFIG_LABEL, kFoldConfigText},
    {IDC_ORVIK_PAGE_CORNER_LABEL, 6421}, {IDC_FIN_OPTIONS_GROUP, 6431},
    {IDC_FIN_FULL_FOLD, 3159},          {IDC_FIN_FIRST_FOLD, 3160},
    {IDC_FIN_DELIVERY_GROUP, 6432},     {IDC_FIN_STACKER, 3165},
    {IDC_FIN_BELT1, 3166},              {IDC_FIN_ADVANCED, 3157},
    {IDC_FIN_DEFAULT, 3074},
};

constexpr ControlHelpRow kHelpRows[] = {
    {IDC_ORVIK_FINISHING, u"M026399"}, {IDC_FIN_FINISHER_LABEL, u"M026399"},
    {IDC_ORVIK_FOLD_CONFIG_LABEL, u"M026399"}, {IDC_ORVIK_FOLD_CONFIG, u"M026399"},
    {IDC_ORVIK_PAGE_CORNER_LABEL, u"M026399"}, {IDC_ORVIK_PAGE_CORNER, u"M026399"},
    {IDC_FIN_FULL_FOLD, u"M026411"},   {IDC_FIN_FIRST_FOLD, u"M026411"},
    {IDC_FIN_STACKER, u"M026412"},     {IDC_FIN_BELT1, u"M026412"},
    {IDC_FIN_ADVANCED, u"M026413"},    {IDC_FIN_DEFAULT, u"M028595"},
};
// The help helpers take the row count separately from the table.
constexpr int kHelpRowCount = static_cast<int>(std::size(kHelpRows));

// The controls that the ticket enables.
constexpr int kFinishingControls[] = {IDC_ORVIK_FINISHING, IDC_ORVIK_FOLD_CONFIG, IDC_ORVIK_PAGE_CORNER,
                                      IDC_FIN_FULL_FOLD,   IDC_FIN_FIRST_FOLD,    IDC_FIN_STACKER,
                                      IDC_FIN_BELT1,       IDC_FIN_ADVANCED};
// The controls of fold configuration 1.
constexpr int kConfigChoiceControls[] = {IDC_ORVIK_PAGE_CORNER_LABEL, IDC_ORVIK_PAGE_CORNER, IDC_FIN_OPTIONS_GROUP,
                                         IDC_FIN_FULL_FOLD,           IDC_FIN_FIRST_FOLD,    IDC_FIN_DELIVERY_GROUP,
                                         IDC_FIN_STACKER,             IDC_FIN_BELT1,         IDC_FIN_ADVANCED};

}  // namespace

BEGIN_MESSAGE_MAP(CFinOrvikPropPage, CFinishingPageBase)
  ON_CBN_SELCHANGE(IDC_ORVIK_FINISHING, &CFinOrvikPropPage::OnFinishingChange)
  ON_CBN_SELCHANGE(IDC_ORVIK_FOLD_CONFIG, &CFinOrvikPropPage::OnFoldConfigChange)
  ON_CBN_SELCHANGE(IDC_ORVIK_PAGE_CORNER, &CFinOrvikPropPage::OnChoiceChange)
  ON_BN_CLICKED(IDC_FIN_FULL_FOLD, &CFinOrvikPropPage::OnChoiceChange)
  ON_BN_CLICKED(IDC_FIN_FIRST_FOLD, &CFinOrvikPropPage::OnChoiceChange)
  ON_BN_CLICKED(IDC_FIN_STACKER, &CFinOrvikPropPage::OnChoiceChange)
  ON_BN_CLICKED(IDC_FIN_BELT1, &CFinOrvikPropPage::OnChoiceChange)
  ON_BN_CLICKED(IDC_FIN_DEFAULT, &CFinOrvikPropPage::OnDefaults)
  ON_BN_CLICKED(IDC_FIN_ADVANCED, &CFinOrvikPropPage::OnAdvanced)
  ON_WM_HELPINFO()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CFinOrvikPropPage::CFinOrvikPropPage(const FinishingPageRequest& binding)
    : CFinishingPageBase(IDD_FIN_ORVIK_PAGE, binding) {}

void CFinOrvikPropPage::DoDataExchange(CDataExchange* exchange) {
  CPropertyPage::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_ORVIK_FINISHING, finishingCombo_);
  DDX_Control(exchange, IDC_ORVIK_FOLD_CONFIG, foldConfigCombo_);
  DDX_Control(exchange, IDC_ORVIK_PAGE_CORNER, pageCornerCombo_);
}

BOOL CFinOrvikPropPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The family's page has always announced itself under the general page's name.
  DebugTrace("----->CFinishingPropertyPage::OnInitDialog call");
  DriverDevMode& s = Settings();
  // Derivation runs before the combo is filled, so the combo starts on the derived value.
  if (s.FinVal == kNotYetSet) DeriveFinishingValue();
  finishingCombo_.InitializeWithId(context_, &s.FinVal, 1, finishing_option_numbers::kFinishingOptionKind);
  pageCornerCombo_.InitializeWithId(context_, &s.PageCorn, 0, kPageCornerKind);
  // At first fill the fold method list gets the description's FinishOptPDefAdd as its flag;
  // OnSetActive passes 1 instead.
  FillFoldConfigCombo(Description().FinishOptPDefAdd, false);
  TranslateTexts();
  UpdateEnabling();
  // Radio states come from the stored settings only for the folder with configuration 1; otherwise
  // the buttons keep their template state.
  if (s.FinVal == kFolderWithConfig && s.FoldConf == kConfigWithChoices) {
    CheckControl(IDC_FIN_FULL_FOLD, s.FoldOption == kFullFold);
    CheckControl(IDC_FIN_STACKER, s.DeliveryOption == kStacker);
  }
  LoadPictureAndReport();
  return TRUE;
}

BOOL CFinOrvikPropPage::OnSetActive() {
  DriverDevMode& s = Settings();
  const bool ticket = s.TicketAv != 0;
  // With a ticket the controls are enabled and the fold controls redrawn before the combos are
  // refilled.
  if (ticket) {
    EnableControls(true);
    UpdateEnabling();
    UpdateFoldControls();
    UpdateFoldConfigControls();
  }
  languageIndex_ = s.LanguageIndex;
  TranslateTexts();
  FillFoldConfigCombo(1, true);
  // Reinitialized so the combo reflects FinVal and the language index just set.
  finishingCombo_.Initialize(context_, &s.FinVal, 1, finishing_option_numbers::kFinishingOptionKind);

  // Each removal can change FinVal through the pointer given to RemoveValue, so the fold controls
  // are redrawn after it.
  if (RemoveWhenNotAllowed(finishing_option_numbers::kTopDeliveryTray, finishing_option_numbers::kTopTrayMask)) UpdateFoldControls();
  std::int32_t folderOffered = 0;
  // The folder option tested for removal is kFolder when the source offers it, otherwise
  // kFolderWithConfig; only one of the two is checked.
  IsFinishingOptionAllowed(context_, kFolder, finishing_option_numbers::kFoldingMask, &folderOffered);
  const std::int32_t folderOption = folderOffered != 0 ? kFolder : kFolderWithConfig;
  if (RemoveWhenNotAllowed(folderOption, finishing_option_numbers::kFoldingMask)) UpdateFoldControls();

  if (ticket) {
    // The refresh flag is cleared on every activation with a ticket, whether or not it was set.
    if (RefreshFlag() != 0) {
      UpdateFoldControls();
      UpdateFoldConfigControls();
    }
    RefreshFlag() = 0;
  } else {
    // Without a ticket all finishing controls stay disabled, including after the removals above.
    EnableControls(false);
  }
  // The fold method combo stays read-only for the plain folder whatever the steps above enabled.
  if (s.FinVal == kFolder) EnableControl(IDC_ORVIK_FOLD_CONFIG, false);
  return CPropertyPage::OnSetActive();
}

BOOL CFinOrvikPropPage::OnKillActive() {
  // StoreSettings runs on every page switch, not only on apply.
  StoreSettings();
  return CPropertyPage::OnKillActive();
}

BOOL CFinOrvikPropPage::OnApply() {
  StoreSettings();
  // After the settings are stored, StoreUserDefaultWhenAsked runs before the base class apply.
  StoreUserDefaultWhenAsked();
  return CPropertyPage::OnApply();
}

bool CFinOrvikPropPage::RemoveWhenNotAllowed(std::int32_t option, std::int32_t mask) {
  std::int32_t offered = 0;
  const std::int32_t allowed = IsFinishingOptionAllowed(context_, option, mask, &offered);
  // Cases: offered 0 keeps the option; offered and allowed keeps it; offered but not allowed
  // removes it and returns true.
  if (offered == 0 || allowed != 0) return false;
  finishingCombo_.RemoveValue(option, &Settings().FinVal);
  return true;
}

void CFinOrvikPropPage::DeriveFinishingValue() {
  DriverDevMode& s = Settings();
  // Later checks win: with Tdt and Ext set and FoldedAv 0 the value is kExternalFinisher; FoldedAv
  // set gives kFolder whatever else is set; none set leaves kNotSet.
  s.FinVal = kNotSet;
  if (s.Tdt != 0) s.FinVal = finishing_option_numbers::kTopDeliveryTray;
  if (s.Ext != 0) s.FinVal = finishing_option_numbers::kExternalFinisher;
  if (s.FoldedAv != 0) s.FinVal = kFolder;
}

void CFinOrvikPropPage::TranslateTexts() {
  TranslateRows(kTexts);
  // The plain folder reuses the configuration label for the fold method text.
  if (Settings().FinVal == kFolder) SetDlgItemText(IDC_ORVIK_FOLD_CONFIG_LABEL, Text(kFoldMethodText));
}

void CFinOrvikPropPage::FillFoldConfigCombo(std::int32_t flagForMethods, bool refill) {
  DriverDevMode& s = Settings();
  // With the folder-with-configuration value the combo lists fold configurations bound to
  // FoldConf; for any other value it lists fold methods bound to FoldMethod.
  const bool configs = s.FinVal == kFolderWithConfig;
  std::int32_t* value = configs ? &s.FoldConf : &s.FoldMethod;
  const std::int32_t kind = configs ? kFoldConfigKind : kFoldMethodKind;
  // Configurations get flag 1 on refill and 0 at first fill; methods take the caller's flag.
  const std::int32_t flag = configs ? (refill ? 1 : 0) : flagForMethods;
  // Refill uses Initialize and first fill uses InitializeWithId, as the other combos do at first
  // and later fills.
  if (refill) {
    foldConfigCombo_.Initialize(context_, value, flag, kind);
  } else {
    foldConfigCombo_.InitializeWithId(context_, value, flag, kind);
  }
}

void CFinOrvikPropPage::EnableControls(bool enabled) {
  for (const int id : kFinishingControls) EnableControl(id, enabled);
}

void CFinOrvikPropPage::UpdateEnabling() {
  const bool ticket = Settings().TicketAv != 0;
  EnableControls(ticket);
  if (Settings().FinVal == kFolder) EnableControl(IDC_ORVIK_FOLD_CONFIG, false);
}

void CFinOrvikPropPage::UpdateFoldControls() {
  // All configuration-1 controls are hidden first; only UpdateFoldConfigControls shows them again.
  for (const int id : kConfigChoiceControls) ShowControl(id, false);
  DriverDevMode& s = Settings();
  // With no folder value both the label and the configuration combo are hidden, and the combos
  // keep their previous contents.
  if (s.FinVal != kFolder && s.FinVal != kFolderWithConfig) {
    ShowControl(IDC_ORVIK_FOLD_CONFIG_LABEL, false);
    ShowControl(IDC_ORVIK_FOLD_CONFIG, false);
    return;
  }
  ShowControl(IDC_ORVIK_FOLD_CONFIG, true);
  if (s.FinVal == kFolder) {
    // The plain folder shows its fold method but does not let it change here.
    foldConfigCombo_.Initialize(context_, &s.FoldMethod, Description().FinishOptPDefAdd, kFoldMethodKind);
    EnableControl(IDC_ORVIK_FOLD_CONFIG, false);
    SetDlgItemText(IDC_ORVIK_FOLD_CONFIG_LABEL, Text(kFoldMethodText));
  } else {
    // The page corner combo is refilled too, though it stays hidden until configuration 1 is
    // shown.
    foldConfigCombo_.Initialize(context_, &s.FoldConf, 1, kFoldConfigKind);
    pageCornerCombo_.Initialize(context_, &s.PageCorn, 0, kPageCornerKind);
    SetDlgItemText(IDC_ORVIK_FOLD_CONFIG_LABEL, Text(kFoldConfigText));
  }
  ShowControl(IDC_ORVIK_FOLD_CONFIG_LABEL, true);
}

// Every showing of fold configuration 1 starts again from full fold and the stacker.
void CFinOrvikPropPage::UpdateFoldConfigControls() {
  DriverDevMode& s = Settings();
  // Only configuration 1 shows the page corner, fold and delivery controls.
  const bool choices = s.FoldConf == kConfigWithChoices;
  for (const int id : kConfigChoiceControls) ShowControl(id, choices);
  if (!choices) return;
  pageCornerCombo_.Initialize(context_, &s.PageCorn, 0, kPageCornerKind);
  // Settings and radios are reset together, so StoreSettings reads full fold and stacker unless
  // the user changes them.
  s.FoldOption = kFullFold;
  CheckRadioButton(IDC_FIN_FULL_FOLD, IDC_FIN_FIRST_FOLD, IDC_FIN_FULL_FOLD);
  s.DeliveryOption = kStacker;
  CheckRadioButton(IDC_FIN_STACKER, IDC_FIN_BELT1, IDC_FIN_STACKER);
}

void CFinOrvikPropPage::StoreSettings() {
  DriverDevMode& s = Settings();
  // Every dependent field is cleared first, so fields past the first mismatch keep kNotSet, full
  // fold and stacker. For example, FinVal kFolderWithConfig with configuration 2 stores FoldConf 2
  // and leaves the page corner at kNotSet.
  s.FinVal = s.FoldConf = s.PageCorn = s.FoldMethod = kNotSet;
  s.FoldOption = kFullFold;
  s.DeliveryOption = kStacker;
  s.FinVal = finishingCombo_.GetSelectedValue();
  if (s.FinVal != kFolderWithConfig) return;
  s.FoldConf = foldConfigCombo_.GetSelectedValue();
  if (s.FoldConf != kConfigWithChoices) return;
  s.PageCorn = pageCornerCombo_.GetSelectedValue();
  // An unchecked full fold means first fold only, and an unchecked stacker means belt 1.
  if (!IsChecked(IDC_FIN_FULL_FOLD)) s.FoldOption = kFirstFoldOnly;
  if (!IsChecked(IDC_FIN_STACKER)) s.DeliveryOption = kBelt1;
}

void CFinOrvikPropPage::OnFinishingChange() {
  Settings().FinVal = finishingCombo_.GetSelectedValue();
  // The fold controls are redrawn before FoldConf is cleared, so the configuration combo is first
  // filled against the old value.
  UpdateFoldControls();
  Settings().FoldConf = kNotSet;
  MarkModified();
}

void CFinOrvikPropPage::OnFoldConfigChange() {
  // A new configuration resets the fold option and delivery through UpdateFoldConfigControls.
  Settings().FoldConf = foldConfigCombo_.GetSelectedValue();
  UpdateFoldConfigControls();
  MarkModified();
}

void CFinOrvikPropPage::OnChoiceChange() { MarkModified(); }

void CFinOrvikPropPage::OnDefaults() {
  DriverDevMode& s = Settings();
  // FinVal is cleared before SelectDefault and read back from the combo after it.
  s.FinVal = kNotSet;
  finishingCombo_.SelectDefault();
  s.FinVal = finishingCombo_.GetSelectedValue();
  UpdateFoldControls();
  MarkModified();
}

void CFinOrvikPropPage::OnAdvanced() {
  CAdvFoldOptOrvik dialog(this);
  dialog.context = context_;
  // Cancel leaves the settings untouched; only OK copies the dialog's settings back.
  if (dialog.DoModal() != IDOK) return;
  CopyStoredForm(dialog.devMode, Settings());
  MarkModified();
}

BOOL CFinOrvikPropPage::OnHelpInfo(HELPINFO* info) {
  // Help is shown from the page's table, and the message still goes to the base class.
  ShowHelpInfoHelp(info, kHelpRows, kHelpRowCount, context_->helpPath);
  return CPropertyPage::OnHelpInfo(info);
}

void CFinOrvikPropPage::OnContextMenu(CWnd* window, CPoint) {
  // A click on the page itself shows no help; only child controls do.
  if (window == this) return;
  ShowContextMenuHelp(this, window, kHelpRows, kHelpRowCount, context_->helpPath);
}
