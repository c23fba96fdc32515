/*
 * The Finishing property page for printers described by the generic finisher flags: a finisher
 * combo, a fold-method combo, fold-option and delivery radios, an Advanced dialog and a foldmate
 * box. Each activation re-reads the dev mode, rebuilds the finisher list under the description's
 * rules, and UpdateControls recomputes checks, enable states and visibility from the settings and
 * the PrinterDescription. Radio clicks write FoldOption and DeliveryOption into the settings at
 * once. The fold method and SupJFM are written back by StoreFoldSelection when the page is left or
 * applied. The help table is copied per page so the finishers row can point at the selected
 * finisher's topic.
 */
#include "finishing/finishing_page.h"

#include <algorithm>
#include <iterator>

#include "finishing/finishing_option_numbers.h"
#include "finishing/finishing_page_ids.h"
#include "settings/debug_trace.h"
#include "settings/option_tables.h"
#include "sheet/advanced_finishing.h"
#include "sheet/conflicts_prepare.h"
#include "sheet/delivery_rules.h"
#include "sheet/stored_form_copy.h"

namespace {

using namespace finishing_option_numbers;

// List kind for the fold-method combo. FolderType 1 hides the folder controls in UpdateControls.
constexpr std::int32_t kFoldMethodKind = 5;
constexpr std::int32_t kIntegratedFolderType = 1;

// OnFoldOption adds a radio's offset from IDC_FIN_FULL_FOLD to kFullFold, and OnDelivery its
// offset from IDC_FIN_STACKER to kStacker. These values rely on the radio ids running in the same
// order.
constexpr std::int32_t kFullFold = 4;
constexpr std::int32_t kFirstFoldOnly = 5;
constexpr std::int32_t kFoldAndPunch = 6;
constexpr std::int32_t kFoldAndReinforce = 7;
constexpr std::int32_t kStacker = 8;
constexpr std::int32_t kBelt1 = 9;
constexpr std::int32_t kBelt2 = 10;
constexpr std::int32_t kEitherBelt = 11;
constexpr std::int32_t kMethodWithoutPunch = 1;  // fold method 1 allows neither punching nor reinforcing
// Method 2 blocks only reinforcing; punching stays available.
constexpr std::int32_t kMethodWithoutReinforce = 2;

// Page topic, also the finishers row's fallback when the selected finisher has no topic of its
// own.
constexpr char16_t kPageTopic[] = u"M026399";
constexpr std::int32_t kFoldmateHintText = 7488;

// Control and text-id pairs that TranslateTexts hands to TranslateRows.
constexpr DialogTextRow kTexts[] = {
    {IDC_FIN_FINISHER_LABEL, 3171},   {IDC_FIN_FOLD_METHOD_LABEL, 3287}, {IDC_FIN_OPTIONS_GROUP, 3163},
    {IDC_FIN_FULL_FOLD, 3159},        {IDC_FIN_FIRST_FOLD, 3160},        {IDC_FIN_FOLD_AND_PUNCH, 3161},
    {IDC_FIN_FOLD_AND_REINFORCE, 3162}, {IDC_FIN_DELIVERY_GROUP, 3164},  {IDC_FIN_STACKER, 3165},
    {IDC_FIN_BELT1, 3166},            {IDC_FIN_BELT2, 3168},             {IDC_FIN_EITHER_BELT, 3358},
    {IDC_FIN_ADVANCED, 3157},         {IDC_FIN_DEFAULT, 3074},
};

// Finisher numbers in the order the settings' flags are read back; the first set flag wins.
struct FinisherFlag {
  // The finisher number reported when the flag below is nonzero.
  std::int32_t number;
  // Pointer to the DriverDevMode member, read through settings.*flag.
  std::int32_t DriverDevMode::*flag;
};
// Example: with Ext and FoldedAv both set, Ext comes first, so the result is 8.
constexpr FinisherFlag kFinisherPrecedence[] = {
    {12, &DriverDevMode::Lrt},   {9, &DriverDevMode::Back},  {8, &DriverDevMode::Ext},
    {7, &DriverDevMode::Tdt},    {6, &DriverDevMode::FinNon}, {4, &DriverDevMode::LOTAv},
    {3, &DriverDevMode::HVSAv},  {2, &DriverDevMode::CDTAv}, {kFolder, &DriverDevMode::FoldedAv},
    {1, &DriverDevMode::IRTAv},
};

struct FinisherTopic {
  std::int32_t number;
  const char16_t* topic;
};
// Finishers without a row here use kPageTopic.
constexpr FinisherTopic kFinisherTopics[] = {
    {1, u"M026400"}, {2, u"M026401"}, {3, u"M052366"}, {4, u"M064192"}, {kFolder, u"M026402"}, {9, u"M095135"},
};

// The finishers row must stay last, because kFinishersHelpRow indexes it and
// SelectFinisherHelpTopic overwrites its topic.
constexpr ControlHelpRow kHelpTable[] = {
    {IDC_FIN_ADVANCED, u"M026413"},   {IDC_FIN_FULL_FOLD, u"M026411"},
    {IDC_FIN_FIRST_FOLD, u"M026411"}, {IDC_FIN_FOLD_AND_PUNCH, u"M026411"},
    {IDC_FIN_FOLD_AND_REINFORCE, u"M026411"}, {IDC_FIN_STACKER, u"M026412"},
    {IDC_FIN_BELT1, u"M026412"},      {IDC_FIN_BELT2, u"M026412"},
    {IDC_FIN_EITHER_BELT, u"M026412"}, {IDC_FIN_FOLD_METHOD, u"M026407"},
    {IDC_FIN_FOLDMATE, u""},          {IDC_FIN_DEFAULT, u"M028595"},
    {IDC_FIN_FINISHERS, u"M026399"},
};
constexpr int kHelpRowCount = static_cast<int>(std::size(kHelpTable));
constexpr int kFinishersHelpRow = kHelpRowCount - 1;

// Disabled together when finishing is blocked or the finisher list is empty.
constexpr int kFinishingControls[] = {IDC_FIN_FINISHERS, IDC_FIN_STACKER,  IDC_FIN_BELT1,
                                      IDC_FIN_BELT2,     IDC_FIN_EITHER_BELT, IDC_FIN_FULL_FOLD,
                                      IDC_FIN_ADVANCED,  IDC_FIN_FOLD_METHOD, IDC_FIN_FOLD_AND_PUNCH,
                                      IDC_FIN_FOLD_AND_REINFORCE, IDC_FIN_FIRST_FOLD};
// Hidden for the integrated folder type, or when FinisherAlwaysPresentBit1 is zero.
constexpr int kFolderControls[] = {IDC_FIN_STACKER,   IDC_FIN_BELT1,      IDC_FIN_BELT2,
                                   IDC_FIN_EITHER_BELT, IDC_FIN_FULL_FOLD, IDC_FIN_ADVANCED,
                                   IDC_FIN_FOLD_AND_PUNCH, IDC_FIN_FOLD_AND_REINFORCE, IDC_FIN_FIRST_FOLD,
                                   IDC_FIN_DELIVERY_GROUP, IDC_FIN_OPTIONS_GROUP};

// Models whose folder delivers to either belt.
bool HasEitherBelt(std::int32_t model) { return model == 5 || model == 6 || model == 25; }

}  // namespace

// The two range handlers depend on the fold radios and the delivery radios having consecutive ids.
BEGIN_MESSAGE_MAP(CFinishingPropertyPage, CFinishingPageBase)
  ON_CBN_SELCHANGE(IDC_FIN_FINISHERS, &CFinishingPropertyPage::OnFinisherChange)
  ON_CBN_SELCHANGE(IDC_FIN_FOLD_METHOD, &CFinishingPropertyPage::OnFoldMethodChange)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_FIN_FULL_FOLD, IDC_FIN_FOLD_AND_REINFORCE, &CFinishingPropertyPage::OnFoldOption)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_FIN_STACKER, IDC_FIN_EITHER_BELT, &CFinishingPropertyPage::OnDelivery)
  ON_BN_CLICKED(IDC_FIN_FOLDMATE, &CFinishingPropertyPage::OnFoldmate)
  ON_BN_CLICKED(IDC_FIN_DEFAULT, &CFinishingPropertyPage::OnDefaults)
  ON_BN_CLICKED(IDC_FIN_ADVANCED, &CFinishingPropertyPage::OnAdvanced)
  ON_COMMAND(ID_HELP, &CFinishingPropertyPage::OnHelpButton)
  ON_WM_HELPINFO()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CFinishingPropertyPage::CFinishingPropertyPage(const FinishingPageRequest& binding)
    : CFinishingPageBase(IDD_FINISHING_PAGE, binding) {
  // The per-page copy lets the finishers row's topic change without touching the constant table.
  std::copy(std::begin(kHelpTable), std::end(kHelpTable), helpRows_);
}

// Returns the first finisher whose flag is nonzero in kFinisherPrecedence order, or kNotSet when
// none is set.
std::int32_t CFinishingPropertyPage::SelectedFinisherOf(const DriverDevMode& settings) {
  for (const FinisherFlag& f : kFinisherPrecedence) {
    if (settings.*f.flag != 0) return f.number;
  }
  return kNotSet;
}

void CFinishingPropertyPage::DoDataExchange(CDataExchange* exchange) {
  CPropertyPage::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_FIN_FINISHERS, finishersCombo_);
  DDX_Control(exchange, IDC_FIN_FOLD_METHOD, foldMethodCombo_);
}

// The description's DrVer is the model code checked by HasEitherBelt.
bool CFinishingPropertyPage::HasEitherBeltButton() const { return HasEitherBelt(Description().DrVer); }

BOOL CFinishingPropertyPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  DebugTrace("----->CFinishingPropertyPage::OnInitDialog call");
  DriverDevMode& s = Settings();
  languageIndex_ = s.LanguageIndex;
  TranslateTexts();
  // The combo is filled while the description's default finisher is selected, then the user's comes back.
  std::int32_t remembered = SelectedFinisherOf(s);
  SelectFinisher(Description().DefFinisher);
  finishersCombo_.InitializeWithId(context_, &remembered, 1, kFinishingOptionKind);
  SelectFinisher(remembered);
  // FinishOptPDefAdd is passed here as it stands, while OnSetActive reduces it to 1 or 0.
  foldMethodCombo_.InitializeWithId(context_, &s.FoldMethod, Description().FinishOptPDefAdd, kFoldMethodKind);
  if (HasEitherBeltButton()) ShowControl(IDC_FIN_EITHER_BELT, true);
  LoadPictureAndReport();
  return TRUE;
}

BOOL CFinishingPropertyPage::OnSetActive() {
  // settings_ is set again from context_->devMode on each activation. The fold-method combo is
  // refilled only after a language change or a set refresh flag.
  settings_ = context_->devMode;
  DriverDevMode& s = Settings();
  if (s.LanguageIndex != languageIndex_ || RefreshFlag() != 0) {
    languageIndex_ = s.LanguageIndex;
    TranslateTexts();
    foldMethodCombo_.Initialize(context_, &s.FoldMethod, Description().FinishOptPDefAdd != 0 ? 1 : 0,
                                kFoldMethodKind);
    RefreshFlag() = 0;
  }
  std::int32_t finisher = SelectedFinisherOf(s);
  finishersCombo_.Initialize(context_, &finisher, 1, kFinishingOptionKind);
  // An option is removed when IsFinishingOptionAllowed returns 0. SelectFinisher then applies
  // finisher's value after both removals.
  const auto removeUnlessAllowed = [&](std::int32_t option, std::int32_t mask) {
    if (IsFinishingOptionAllowed(context_, option, mask, nullptr) == 0) finishersCombo_.RemoveValue(option, &finisher);
  };
  removeUnlessAllowed(kTopDeliveryTray, kTopTrayMask);
  removeUnlessAllowed(kFolder, kFoldingMask);
  SelectFinisher(finisher);
  UpdateControls();
  return CPropertyPage::OnSetActive();
}

BOOL CFinishingPropertyPage::OnKillActive() {
  // Only the fold method and SupJFM are stored here; the finisher and radio choices were written
  // when clicked.
  StoreFoldSelection();
  return CPropertyPage::OnKillActive();
}

BOOL CFinishingPropertyPage::OnApply() {
  StoreFoldSelection();
  StoreUserDefaultWhenAsked();
  return CPropertyPage::OnApply();
}

void CFinishingPropertyPage::TranslateTexts() {
  TranslateRows(kTexts);
  const CString foldmate = Text(kFoldmateText);
  if (!foldmate.IsEmpty()) SetDlgItemText(IDC_FIN_FOLDMATE, foldmate + Text(kFoldmateHintText));
}

// SelectDeliveryOption sets the settings' finisher flags, which SelectedFinisherOf reads back.
void CFinishingPropertyPage::SelectFinisher(std::int32_t finisher) { SelectDeliveryOption(Settings(), finisher); }

void CFinishingPropertyPage::StoreFoldSelection() {
  DriverDevMode& s = Settings();
  s.FoldMethod = foldMethodCombo_.GetSelectedValue();
  const PrinterDescription& d = Description();
  // SupJFM is written only when the description supports and has acquired the foldmate option and
  // the folder is selected.
  if (d.SupJFM != 0 && d.SupJFMAcquired != 0 && s.FoldedAv != 0) s.SupJFM = IsChecked(IDC_FIN_FOLDMATE) ? 1 : 0;
}

void CFinishingPropertyPage::DisableFinishingControls() {
  for (const int id : kFinishingControls) EnableControl(id, false);
}

// Without a ticket, when the description has TicDis, the controls are only disabled and
// UpdateFoldControls does not run. Otherwise an empty finisher list collapses the combo, disables
// the controls and clears the finisher.
void CFinishingPropertyPage::UpdateControls() {
  DriverDevMode& s = Settings();
  const PrinterDescription& d = Description();
  if (s.TicketAv == 0 && d.TicDis != 0) {
    DisableFinishingControls();
  } else if (!UpdateFoldControls()) {
    finishersCombo_.ShowSingleEntry();
    DisableFinishingControls();
    SelectFinisher(kNotSet);
  }
  const bool folder = d.FinisherAlwaysPresentBit1 != 0;
  if (d.FolderType == kIntegratedFolderType || !folder) HideFolderControls();
  if (!folder) {
    ShowControl(IDC_FIN_FOLD_METHOD, false);
    ShowControl(IDC_FIN_FOLD_METHOD_LABEL, false);
  }
  UpdateFoldmate();
}

bool CFinishingPropertyPage::UpdateFoldControls() {
  DriverDevMode& s = Settings();
  const PrinterDescription& d = Description();
  // Delivery conflicts are resolved before the settings are read, so the checks and enable rules
  // reflect the resolved values.
  CConflictsPrepare conflicts;
  ResolveDeliveryConflicts(context_, 0, &conflicts);

  CheckControl(IDC_FIN_FULL_FOLD, s.FoldOption == kFullFold);
  CheckControl(IDC_FIN_FIRST_FOLD, s.FoldOption == kFirstFoldOnly);
  CheckControl(IDC_FIN_FOLD_AND_REINFORCE, s.FoldOption == kFoldAndReinforce);
  CheckControl(IDC_FIN_FOLD_AND_PUNCH, s.FoldOption == kFoldAndPunch);
  CheckControl(IDC_FIN_STACKER, s.DeliveryOption == kStacker);
  // Belt radios are checked only for the number of belts the description reports.
  if (d.BeltNum >= 1) CheckControl(IDC_FIN_BELT1, s.DeliveryOption == kBelt1);
  if (d.BeltNum >= 2) {
    CheckControl(IDC_FIN_BELT2, s.DeliveryOption == kBelt2);
    CheckControl(IDC_FIN_EITHER_BELT, s.DeliveryOption == kEitherBelt);
  }

  EnableControl(IDC_FIN_FOLD_METHOD, d.FolderType != kIntegratedFolderType && s.FoldedAv != 0);
  // Folding needs the folder selected and a fold method set. Example: method 1 disables punch and
  // reinforce, method 2 only reinforce.
  const bool folding = s.FoldedAv != 0 && s.FoldMethod != kNotSet;
  EnableControl(IDC_FIN_FULL_FOLD, folding);
  EnableControl(IDC_FIN_FIRST_FOLD, folding);
  EnableControl(IDC_FIN_FOLD_AND_REINFORCE, d.ReinfAv != 0 && folding && s.FoldMethod != kMethodWithoutPunch &&
                                                s.FoldMethod != kMethodWithoutReinforce);
  EnableControl(IDC_FIN_FOLD_AND_PUNCH, d.PunchAv != 0 && folding && s.FoldMethod != kMethodWithoutPunch);
  // The stacker closes for fold-and-punch and first-fold-only; the belts close only for
  // first-fold-only.
  EnableControl(IDC_FIN_STACKER, folding && s.FoldOption != kFoldAndPunch && s.FoldOption != kFirstFoldOnly);
  const bool beltsOpen = folding && s.FoldOption != kFirstFoldOnly;
  EnableControl(IDC_FIN_BELT1, d.BeltNum >= 1 && beltsOpen);
  EnableControl(IDC_FIN_BELT2, d.BeltNum >= 2 && beltsOpen);
  if (HasEitherBeltButton()) EnableControl(IDC_FIN_EITHER_BELT, d.BeltNum >= 2 && beltsOpen);

  // With BindDep set, BindingEdge is written into the settings: 1 only with BEdgAv, folding, and
  // an option other than fold-and-reinforce. Advanced follows it.
  if (d.BindDep != 0) {
    s.BindingEdge = d.BEdgAv != 0 && folding && s.FoldOption != kFoldAndReinforce ? 1 : 0;
    EnableControl(IDC_FIN_ADVANCED, s.BindingEdge == 1);
  } else {
    EnableControl(IDC_FIN_ADVANCED, folding);
  }
  // An empty finisher combo makes UpdateControls disable the page.
  return finishersCombo_.GetCount() > 0;
}

void CFinishingPropertyPage::HideFolderControls() {
  EnableControl(IDC_FIN_FOLD_METHOD, false);
  for (const int id : kFolderControls) ShowControl(id, false);
}

void CFinishingPropertyPage::UpdateFoldmate() {
  const DriverDevMode& s = Settings();
  const PrinterDescription& d = Description();
  // Without support and acquisition the box is left as it is.
  if (d.SupJFM == 0 || d.SupJFMAcquired == 0) return;
  const bool shown = s.FoldedAv != 0;
  ShowControl(IDC_FIN_FOLDMATE, shown);
  if (!shown) return;
  EnableControl(IDC_FIN_FOLDMATE, s.TicketAv != 0);
  CheckControl(IDC_FIN_FOLDMATE, s.SupJFM != 0);
}

void CFinishingPropertyPage::SelectFinisherHelpTopic() {
  // The whole topic array is zeroed before the copy, so a shorter topic leaves no tail of the
  // previous one.
  const std::int32_t finisher = finishersCombo_.GetSelectedValue();
  const char16_t* topic = kPageTopic;
  for (const FinisherTopic& t : kFinisherTopics) {
    if (t.number == finisher) topic = t.topic;
  }
  std::fill(std::begin(helpRows_[kFinishersHelpRow].topic), std::end(helpRows_[kFinishersHelpRow].topic), u'\0');
  std::copy(topic, topic + std::char_traits<char16_t>::length(topic), helpRows_[kFinishersHelpRow].topic);
}

void CFinishingPropertyPage::OnFinisherChange() {
  SelectFinisher(finishersCombo_.GetSelectedValue());
  // The combo's current method is stored before UpdateControls reads FoldMethod.
  Settings().FoldMethod = foldMethodCombo_.GetSelectedValue();
  UpdateControls();
  MarkModified();
}

void CFinishingPropertyPage::OnFoldMethodChange() {
  foldMethodCombo_.UpdateIcon();
  Settings().FoldMethod = foldMethodCombo_.GetSelectedValue();
  UpdateControls();
  MarkModified();
}

void CFinishingPropertyPage::OnFoldOption(UINT id) {
  // Example: the radio two ids after IDC_FIN_FULL_FOLD stores 4 + 2 = 6, kFoldAndPunch.
  Settings().FoldOption = kFullFold + static_cast<std::int32_t>(id - IDC_FIN_FULL_FOLD);
  UpdateControls();
  MarkModified();
}

void CFinishingPropertyPage::OnDelivery(UINT id) {
  // No UpdateControls call: the delivery choice does not enter any enable rule.
  Settings().DeliveryOption = kStacker + static_cast<std::int32_t>(id - IDC_FIN_STACKER);
  MarkModified();
}

void CFinishingPropertyPage::OnFoldmate() { MarkModified(); }

// Defaults leave the Foldmate choice as it is.
void CFinishingPropertyPage::OnDefaults() {
  // Delivery flags are cleared before the default finisher is selected. The fold option, delivery
  // and fold method go back to their defaults, the binding edge value to kNotSet and portrait fold
  // to 0.
  DriverDevMode& s = Settings();
  ClearDeliveryOptions(context_);
  finishersCombo_.SelectDefault();
  SelectFinisher(Description().DefFinisher);
  s.FoldOption = kFullFold;
  s.DeliveryOption = kStacker;
  s.BindingEdgeValue = kNotSet;
  foldMethodCombo_.SelectDefault();
  s.FoldMethod = foldMethodCombo_.GetSelectedValue();
  s.PortraitFold = 0;
  UpdateControls();
  MarkModified();
}

void CFinishingPropertyPage::OnAdvanced() {
  // The dialog gets useFoldLimits 0 while fold-and-punch is checked. Only OK copies its dev mode
  // into the settings.
  const bool foldAndPunch = IsChecked(IDC_FIN_FOLD_AND_PUNCH);
  CAdvancedFinishing dialog(this);
  dialog.context = context_;
  dialog.useFoldLimits = foldAndPunch ? 0 : 1;
  if (dialog.DoModal() != IDOK) return;
  CopyStoredForm(dialog.devMode, Settings());
  MarkModified();
}

void CFinishingPropertyPage::OnHelpButton() { ShowHelpTopic(m_hWnd, kPageTopic, context_->helpPath); }

BOOL CFinishingPropertyPage::OnHelpInfo(HELPINFO* info) {
  // The finishers row's topic is set for the current selection before help is shown.
  SelectFinisherHelpTopic();
  ShowHelpInfoHelp(info, helpRows_, kHelpRowCount, context_->helpPath);
  return CPropertyPage::OnHelpInfo(info);
}

void CFinishingPropertyPage::OnContextMenu(CWnd* window, CPoint) {
  // The topic is updated even when the click is on the page itself, which then shows no menu.
  SelectFinisherHelpTopic();
  if (window == this) return;
  ShowContextMenuHelp(this, window, helpRows_, kHelpRowCount, context_->helpPath);
}
