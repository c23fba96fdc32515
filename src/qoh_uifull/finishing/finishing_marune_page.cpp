/*
 * The Finishing property page for printers whose folder is described by a capability word. It
 * loads the driver settings into the finishing and page-corner combos, the fold action, method and
 * program combos, the packet radios and three length edits, and writes them back in StoreSettings
 * when the page is left or applied. OnSetActive must run before the page is shown: it re-reads the
 * dev mode, filters the finishing options, reloads every control and then lets UpdateVisibility
 * lay out either the integrated-folder group or the other folder group. Lengths pass through
 * rules_ in the unit that Unit() derives from unitsMM_. A stored program is not kept by index;
 * rules_.FindMatchingProgram finds it again by comparing its values.
 */
#include "finishing/finishing_marune_page.h"

#include <iterator>

#include "entry/help_display.h"
#include "finishing/finishing_marune_page_ids.h"
#include "finishing/finishing_option_numbers.h"
#include "finishing/finishing_page_ids.h"
#include "settings/debug_trace.h"
#include "settings/option_tables.h"
#include "sheet/delivery_rules.h"

namespace {

using namespace finishing_option_numbers;

// List kind given to cornerCombo_ when it is initialised, as kFinishingOptionKind is for the
// finishing combo.
constexpr std::int32_t kPageCornerKind = 25;

// Text ids read through Text(). The inch text labels the unit statics whenever UnitsMM is not 1.
// The fold-method text replaces the corner label's text when the folder is not integrated.
constexpr std::int32_t kInchText = 6181;
constexpr std::int32_t kFoldmateHintText = 7488;
constexpr std::int32_t kPageCornerText = 6660;
constexpr std::int32_t kFoldMethodText = 3287;

// Help topic that OnHelpButton passes to ShowHelpTopic.
constexpr char16_t kPageTopic[] = u"M131267";

// Control and text-id pairs that RefreshTexts hands to TranslateRows; IDC_FIN_DEFAULT and the
// default-packet radio share one text.
constexpr DialogTextRow kTexts[] = {
    {IDC_MARUNE_FINISHING_LABEL, 3171}, {IDC_MARUNE_PROGRAM_LABEL, 6661},
    {IDC_MARUNE_FOLD_GROUP, 6431},      {IDC_MARUNE_METHOD_LABEL, 3287},
    {IDC_MARUNE_PACKET_GROUP, 6662},    {IDC_MARUNE_PACKET_DEFAULT, 3074},
    {IDC_MARUNE_PACKET_CUSTOM, 3003},   {IDC_MARUNE_WIDTH_LABEL, 3098},
    {IDC_MARUNE_HEIGHT_LABEL, 6663},    {IDC_FIN_DEFAULT, 3074},
};

// Controls shown only for a folder that is not integrated; UpdateVisibility shows the corner combo
// there but keeps it disabled.
constexpr int kFolderGroup[] = {IDC_MARUNE_CORNER_LABEL, IDC_MARUNE_CORNER, IDC_FIN_FOLDMATE};
// Every control of the integrated folder. kProgramDetails skips the first four entries, so the
// corner label, corner, program label and program combo must stay first and in this order.
constexpr int kFoldGroup[] = {
    IDC_MARUNE_CORNER_LABEL,   IDC_MARUNE_CORNER,        IDC_MARUNE_PROGRAM_LABEL, IDC_MARUNE_PROGRAM,
    IDC_MARUNE_FOLD_GROUP,     IDC_MARUNE_ACTION,        IDC_MARUNE_METHOD_LABEL,  IDC_MARUNE_METHOD,
    IDC_MARUNE_STRIP,          IDC_MARUNE_STRIP_LIMITS,  IDC_MARUNE_STRIP_UNIT,    IDC_MARUNE_PACKET_GROUP,
    IDC_MARUNE_PACKET_DEFAULT, IDC_MARUNE_PACKET_CUSTOM, IDC_MARUNE_WIDTH_LABEL,   IDC_MARUNE_WIDTH,
    IDC_MARUNE_WIDTH_UNIT,     IDC_MARUNE_WIDTH_LIMITS,  IDC_MARUNE_HEIGHT_LABEL,  IDC_MARUNE_HEIGHT,
    IDC_MARUNE_HEIGHT_UNIT,    IDC_MARUNE_HEIGHT_LIMITS, IDC_MARUNE_METHOD_ICON};
// The fold group without the page corner and the program choice.
constexpr std::span<const int> kProgramDetails(kFoldGroup + 4, std::size(kFoldGroup) - 4);
// Shown only when the capability word has kFolderFullFold. It includes the height controls, which
// kHeightGroup may then hide again.
constexpr int kActionGroup[] = {IDC_MARUNE_ACTION, IDC_MARUNE_HEIGHT_LABEL, IDC_MARUNE_HEIGHT, IDC_MARUNE_HEIGHT_UNIT,
                                IDC_MARUNE_HEIGHT_LIMITS};
constexpr int kHeightGroup[] = {IDC_MARUNE_HEIGHT_LABEL, IDC_MARUNE_HEIGHT, IDC_MARUNE_HEIGHT_UNIT,
                                IDC_MARUNE_HEIGHT_LIMITS};
// Shown only while the selected method is VORN_FOLD_METHOD_BINDING_EDGE.
constexpr int kStripGroup[] = {IDC_MARUNE_STRIP, IDC_MARUNE_STRIP_LIMITS, IDC_MARUNE_STRIP_UNIT};
// Enabled only while packetRadio_ is 1 (custom size). It shares the height controls with
// kActionGroup, which decides whether they are shown.
constexpr int kPacketGroup[] = {IDC_MARUNE_WIDTH_LABEL,  IDC_MARUNE_WIDTH,        IDC_MARUNE_WIDTH_UNIT,
                                IDC_MARUNE_WIDTH_LIMITS, IDC_MARUNE_HEIGHT_LABEL, IDC_MARUNE_HEIGHT,
                                IDC_MARUNE_HEIGHT_UNIT,  IDC_MARUNE_HEIGHT_LIMITS};
// Enabled and disabled together with the folder groups, following TicketAv.
constexpr int kFinishingChoice[] = {IDC_MARUNE_FINISHING_LABEL, IDC_MARUNE_FINISHING};

// Pairs a fold method with the icon resource that UpdateMethodIcon loads for it.
struct MethodIcon {
  std::int32_t method;
  WORD icon;
};
// Only these three methods have an icon; selecting any other method leaves the previous icon in
// place.
constexpr MethodIcon kMethodIcons[] = {{VORN_FOLD_METHOD_COMPACT, IDI_FOLD_METHOD_STANDARD},
                                       {VORN_FOLD_METHOD_SAME_SIZE_BACK, IDI_FOLD_METHOD_SAME_SIZE_BACK},
                                       {VORN_FOLD_METHOD_BINDING_EDGE, IDI_FOLD_METHOD_BINDING_STRIP}};

// A program's length in whole millimetres in the page's unit, truncated.
std::int32_t InUnit(std::int32_t millimetres, int unit) {
  // OnProgramChange uses this to convert a template's lengths before they are written to the
  // edits.
  return static_cast<std::int32_t>(ToDisplayUnit(millimetres, unit));
}

}  // namespace

// The length edits send EN_KILLFOCUS to OnFoldSettingsChange, which revalidates and switches the
// program combo to its custom entry. They send EN_CHANGE to OnLengthEdited, which only marks the
// page modified. The corner combo and the IDC_FIN_FOLDMATE box only mark the page modified.
BEGIN_MESSAGE_MAP(CFinishingMarunePropertyPage, CFinishingPageBase)
ON_CBN_SELCHANGE(IDC_MARUNE_FINISHING, &CFinishingMarunePropertyPage::OnFinishingChange)
ON_CBN_SELCHANGE(IDC_MARUNE_PROGRAM, &CFinishingMarunePropertyPage::OnProgramChange)
ON_CBN_SELCHANGE(IDC_MARUNE_ACTION, &CFinishingMarunePropertyPage::OnActionChange)
ON_CBN_SELCHANGE(IDC_MARUNE_METHOD, &CFinishingMarunePropertyPage::OnFoldSettingsChange)
ON_BN_CLICKED(IDC_MARUNE_PACKET_DEFAULT, &CFinishingMarunePropertyPage::OnFoldSettingsChange)
ON_BN_CLICKED(IDC_MARUNE_PACKET_CUSTOM, &CFinishingMarunePropertyPage::OnFoldSettingsChange)
ON_EN_KILLFOCUS(IDC_MARUNE_STRIP, &CFinishingMarunePropertyPage::OnFoldSettingsChange)
ON_EN_KILLFOCUS(IDC_MARUNE_WIDTH, &CFinishingMarunePropertyPage::OnFoldSettingsChange)
ON_EN_KILLFOCUS(IDC_MARUNE_HEIGHT, &CFinishingMarunePropertyPage::OnFoldSettingsChange)
ON_EN_CHANGE(IDC_MARUNE_STRIP, &CFinishingMarunePropertyPage::OnLengthEdited)
ON_EN_CHANGE(IDC_MARUNE_WIDTH, &CFinishingMarunePropertyPage::OnLengthEdited)
ON_EN_CHANGE(IDC_MARUNE_HEIGHT, &CFinishingMarunePropertyPage::OnLengthEdited)
ON_CBN_SELCHANGE(IDC_MARUNE_CORNER, &CFinishingMarunePropertyPage::OnModified)
ON_BN_CLICKED(IDC_FIN_FOLDMATE, &CFinishingMarunePropertyPage::OnModified)
ON_BN_CLICKED(IDC_FIN_DEFAULT, &CFinishingMarunePropertyPage::OnDefaults)
ON_COMMAND(ID_HELP, &CFinishingMarunePropertyPage::OnHelpButton)
END_MESSAGE_MAP()

CFinishingMarunePropertyPage::CFinishingMarunePropertyPage(const FinishingPageRequest& binding)
    : CFinishingPageBase(IDD_FINISHING_MARUNE_PAGE, binding),
      capabilities_(static_cast<unsigned long>(binding.folderWord)),
      unitsMM_(binding.unitsMM),
      rules_(binding.description, static_cast<unsigned long>(binding.folderWord)) {
  // Each combo gets the page as its translator, so its entry texts come from FoldActionText,
  // FoldMethodText, CustomEntryText and DefaultEntryText. These give empty strings while context_
  // is null.
  actionCombo_.m_key = capabilities_;
  actionCombo_.m_translator = this;
  methodCombo_.m_key = static_cast<INTEGRATED_VORN_FOLD_ACTION>(binding.foldAction);
  methodCombo_.m_translator = this;
  programCombo_.m_translator = this;
}

// Flags are tested in the order Ext, Tdt, FoldedAv, and the first nonzero one wins. With Ext and
// FoldedAv both set the result is kExternalFinisher (8); with none set it is kNotSet.
std::int32_t CFinishingMarunePropertyPage::GetFinishingOption(const DriverDevMode& settings) {
  if (settings.Ext != 0) return kExternalFinisher;
  if (settings.Tdt != 0) return kTopDeliveryTray;
  if (settings.FoldedAv != 0) return kFolder;
  return kNotSet;
}

std::u16string CFinishingMarunePropertyPage::FoldMethodText(INTEGRATED_VORN_FOLD_METHOD method) {
  // FindTextId gives a negative id when the method is not in kFoldMethodTexts; that case, or a
  // null context_, yields an empty string.
  const int id = FindTextId(kFoldMethodTexts, static_cast<int>(std::size(kFoldMethodTexts)), method);
  return id < 0 || context_ == nullptr ? std::u16string() : std::u16string(Text(id).GetString());
}

std::u16string CFinishingMarunePropertyPage::FoldActionText(INTEGRATED_VORN_FOLD_ACTION action) {
  const int id = FindTextId(kFoldActionTexts, static_cast<int>(std::size(kFoldActionTexts)), action);
  return id < 0 || context_ == nullptr ? std::u16string() : std::u16string(Text(id).GetString());
}

// Same context_ guard as the text methods above.
std::u16string CFinishingMarunePropertyPage::CustomEntryText() {
  return context_ == nullptr ? std::u16string() : std::u16string(Text(kCustomProgramText).GetString());
}

std::u16string CFinishingMarunePropertyPage::DefaultEntryText() {
  return context_ == nullptr ? std::u16string() : std::u16string(Text(kDefaultProgramText).GetString());
}

// Any UnitsMM other than 1 selects tenths of an inch.
int CFinishingMarunePropertyPage::Unit() const { return unitsMM_ == 1 ? kFoldUnitMillimetres : kFoldUnitTenthsOfInch; }

std::int32_t CFinishingMarunePropertyPage::SelectedAction() const { return actionCombo_.GetSelectedValue(); }

std::int32_t CFinishingMarunePropertyPage::SelectedMethod() const { return methodCombo_.GetSelectedValue(); }

// The program index from GetSelection is dropped; only the entry kind is returned.
FoldProgramEntry CFinishingMarunePropertyPage::SelectedEntry() const {
  FoldProgramEntry kind;
  int index;
  programCombo_.GetSelection(kind, index);
  return kind;
}

// DDX_Radio maps the default-packet radio to 0 and the next radio of its group to 1.
// UpdateData(TRUE) reads packetRadio_ from the radios; UpdateData(FALSE) writes it to them.
void CFinishingMarunePropertyPage::DoDataExchange(CDataExchange* exchange) {
  CPropertyPage::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_MARUNE_FINISHING, finishingCombo_);
  DDX_Control(exchange, IDC_MARUNE_CORNER, cornerCombo_);
  DDX_Control(exchange, IDC_MARUNE_PROGRAM, programCombo_);
  DDX_Control(exchange, IDC_MARUNE_ACTION, actionCombo_);
  DDX_Control(exchange, IDC_MARUNE_METHOD, methodCombo_);
  DDX_Radio(exchange, IDC_MARUNE_PACKET_DEFAULT, packetRadio_);
}

// Fold programs are retrieved before RefreshTexts, so the program combo's refill there already has
// its templates.
BOOL CFinishingMarunePropertyPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  DebugTrace("----->CFinishingMarunePropertyPage::OnInitDialog call");
  FillFinishingCombos();
  if (Integrated()) RefreshFoldPrograms();
  RefreshTexts();
  LoadPictureAndReport();
  return TRUE;
}

BOOL CFinishingMarunePropertyPage::OnSetActive() {
  // settings_ is set again from context_->devMode each time the page becomes active, before any
  // Settings() read.
  settings_ = context_->devMode;
  DriverDevMode& s = Settings();
  // After a unit change the three lengths are reset to the rules' defaults for the new unit rather
  // than converted. The texts are refreshed so the limits show in that unit.
  if (s.UnitsMM != unitsMM_) {
    unitsMM_ = s.UnitsMM;
    ResetLengthsToDefaults();
    RefreshTexts();
  }
  // A language change or a set refresh flag retranslates the page; the flag is cleared so the next
  // activation skips this.
  if (s.LanguageIndex != languageIndex_ || RefreshFlag() != 0) {
    languageIndex_ = s.LanguageIndex;
    RefreshFlag() = 0;
    RefreshTexts();
  }
  // FillFinishingOptions ends in LoadFromSettings. UpdateData(FALSE) then pushes packetRadio_ to
  // the radios, and RefreshTexts runs again so the width limits follow the action and method just
  // loaded.
  FillFinishingOptions();
  UpdateData(FALSE);
  RefreshTexts();
  UpdateVisibility();
  return CPropertyPage::OnSetActive();
}

BOOL CFinishingMarunePropertyPage::OnKillActive() {
  // Reads the radios into packetRadio_ first, because StoreSettings decides from it whether the
  // custom packet size is stored.
  UpdateData(TRUE);
  StoreSettings();
  return CPropertyPage::OnKillActive();
}

BOOL CFinishingMarunePropertyPage::OnApply() {
  UpdateData(TRUE);
  StoreSettings();
  // The settings are stored first, so the user default written when asked already holds this
  // page's choices.
  StoreUserDefaultWhenAsked();
  return CPropertyPage::OnApply();
}

// The width default depends on the stored fold action and method, so both are passed; the strip
// and height defaults depend only on the unit.
void CFinishingMarunePropertyPage::ResetLengthsToDefaults() {
  DriverDevMode& s = Settings();
  const int unit = Unit();
  s.VornFoldProgram_iBindingStrip = GetConstraintDefault(rules_.GetBindingStripConstraint(unit));
  s.VornFoldProgram_iWidth = GetConstraintDefault(
      rules_.GetPacketWidthConstraint(unit, s.VornFoldProgram_eFoldAction, s.VornFoldProgram_eFoldMethod));
  s.VornFoldProgram_iHeight = GetConstraintDefault(rules_.GetPacketHeightConstraint(unit));
}

void CFinishingMarunePropertyPage::FillFinishingCombos() {
  // Fills the finishing and corner combos once at dialog creation; LoadFromSettings initialises
  // the corner combo again on each activation.
  EnableControl(IDC_MARUNE_FINISHING, true);
  std::int32_t option = GetFinishingOption(Settings());
  finishingCombo_.InitializeWithId(context_, &option, 1, kFinishingOptionKind);
  std::int32_t corner = Settings().PageCorn;
  cornerCombo_.InitializeWithId(context_, &corner, 0, kPageCornerKind);
}

// Rebuilds the finishing list on each activation. The top delivery tray is removed when the
// description's rules disallow it under kTopTrayMask. The folder is removed when it is disallowed
// under kFoldingMask, or when IsSelectedMediaFlagged returns true and sets foldable to false.
// foldable starts true, so a false return keeps the folder.
void CFinishingMarunePropertyPage::FillFinishingOptions() {
  std::int32_t option = GetFinishingOption(Settings());
  finishingCombo_.Initialize(context_, &option, 1, kFinishingOptionKind);
  if (IsFinishingOptionAllowed(context_, kTopDeliveryTray, kTopTrayMask, nullptr) == 0) {
    finishingCombo_.RemoveValue(kTopDeliveryTray, &option);
  }
  bool foldable = true;
  const bool mediaKnown = IsSelectedMediaFlagged(context_, &foldable);
  if (IsFinishingOptionAllowed(context_, kFolder, kFoldingMask, nullptr) == 0 || (mediaKnown && !foldable)) {
    finishingCombo_.RemoveValue(kFolder, &option);
  }
  LoadFromSettings();
}

// programs_ must hold the templates before SelectProgramFor can match stored values against them.
void CFinishingMarunePropertyPage::RefreshFoldPrograms() {
  actionCombo_.Fill();
  methodCombo_.Fill();
  programs_.RetrieveFoldPrograms(*this, printer_, Settings().LanguageIndex, &context_->languageModule);
  programCombo_.Fill(programs_.Templates(), programs_.Count());
}

// Retranslates labels, sets the unit statics, refills the three fold combos with the current texts
// and rewrites the limit statics. The width limit depends on the selected action and method, so
// this runs again whenever those change.
void CFinishingMarunePropertyPage::RefreshTexts() {
  TranslateRows(kTexts);
  // An empty translation leaves the corner label as it was.
  const CString corner = Text(Integrated() ? kPageCornerText : kFoldMethodText);
  if (!corner.IsEmpty()) SetDlgItemText(IDC_MARUNE_CORNER_LABEL, corner);
  const CString foldmate = Text(kFoldmateText);
  // Without a translation the label keeps its text; the hint is added to it only once.
  if (!foldmate.IsEmpty()) SetDlgItemText(IDC_FIN_FOLDMATE, foldmate + Text(kFoldmateHintText));

  // Follows the same rule as Unit(): a UnitsMM of 1 gives millimetres, anything else inches.
  const CString unit = Text(Settings().UnitsMM == 1 ? kMillimetreText : kInchText);
  for (const int id : {IDC_MARUNE_STRIP_UNIT, IDC_MARUNE_WIDTH_UNIT, IDC_MARUNE_HEIGHT_UNIT}) {
    if (!unit.IsEmpty()) SetDlgItemText(id, unit);
  }

  actionCombo_.Refill();
  methodCombo_.Refill();
  programCombo_.Refill(programs_.Templates(), programs_.Count());

  const int u = Unit();
  SetDlgItemText(IDC_MARUNE_STRIP_LIMITS,
                 FoldValueRules::FormatConstraint(rules_.GetBindingStripConstraint(u)).c_str());
  SetDlgItemText(
      IDC_MARUNE_WIDTH_LIMITS,
      FoldValueRules::FormatConstraint(rules_.GetPacketWidthConstraint(u, SelectedAction(), SelectedMethod())).c_str());
  SetDlgItemText(IDC_MARUNE_HEIGHT_LIMITS,
                 FoldValueRules::FormatConstraint(rules_.GetPacketHeightConstraint(u)).c_str());
}

// The method combo is keyed by the stored action before the method is selected, because the
// methods offered depend on the action. Lengths are written after both, because WriteLength passes
// the selected action and method to rules_.
void CFinishingMarunePropertyPage::LoadFromSettings() {
  DriverDevMode& s = Settings();
  CheckControl(IDC_FIN_FOLDMATE, s.SupJFM == 1);
  std::int32_t corner = s.PageCorn;
  cornerCombo_.InitializeWithId(context_, &corner, 1, kPageCornerKind);
  // Without the integrated folder the corner combo shows its default, whatever PageCorn holds.
  if (!Integrated()) cornerCombo_.SelectDefault();

  actionCombo_.SelectValue(static_cast<INTEGRATED_VORN_FOLD_ACTION>(s.VornFoldProgram_eFoldAction));
  methodCombo_.SetKey(static_cast<INTEGRATED_VORN_FOLD_ACTION>(s.VornFoldProgram_eFoldAction));
  methodCombo_.SelectValue(static_cast<INTEGRATED_VORN_FOLD_METHOD>(s.VornFoldProgram_eFoldMethod));

  WriteLength(IDC_MARUNE_STRIP, s.VornFoldProgram_iBindingStrip);
  // A stored flag of 1 selects the default-size radio (0); any other value selects custom (1).
  packetRadio_ = s.VornFoldProgram_bUseDefaultPacketSize == 1 ? 0 : 1;
  WriteLength(IDC_MARUNE_WIDTH, s.VornFoldProgram_iWidth);
  WriteLength(IDC_MARUNE_HEIGHT, s.VornFoldProgram_iHeight);

  SelectProgramFor(
      {s.VornFoldProgram_bUseDefault,
       {s.VornFoldProgram_eFoldAction, s.VornFoldProgram_eFoldMethod, s.VornFoldProgram_bUseDefaultPacketSize,
        s.VornFoldProgram_iWidth, s.VornFoldProgram_iHeight, s.VornFoldProgram_iBindingStrip}});
}

// A use-default flag of 1 selects the default entry. Otherwise the program whose values match the
// stored ones is selected, or the custom entry when FindMatchingProgram returns a negative index.
void CFinishingMarunePropertyPage::SelectProgramFor(const StoredFold& stored) {
  if (stored.useDefault == 1) {
    programCombo_.Select(FoldProgramEntry::defaultEntry, 0);
  } else {
    const int match = rules_.FindMatchingProgram(programs_.Templates(), programs_.Count(), stored.settings, Unit());
    programCombo_.Select(match >= 0 ? FoldProgramEntry::program : FoldProgramEntry::custom, match);
  }
  ApplyProgramSettings(stored);
}

void CFinishingMarunePropertyPage::ApplyProgramSettings(const StoredFold& stored) {
  // The default entry leaves the action, method and length controls as they are.
  if (stored.useDefault != 0) return;
  const FoldProgramSettings& f = stored.settings;
  actionCombo_.SelectValue(static_cast<INTEGRATED_VORN_FOLD_ACTION>(f.eFoldAction));
  methodCombo_.SetKey(static_cast<INTEGRATED_VORN_FOLD_ACTION>(f.eFoldAction));
  methodCombo_.SelectValue(static_cast<INTEGRATED_VORN_FOLD_METHOD>(f.eFoldMethod));
  // The strip is written only for the binding-edge method, and the width and height only for a
  // custom packet size.
  if (f.eFoldMethod == VORN_FOLD_METHOD_BINDING_EDGE) WriteLength(IDC_MARUNE_STRIP, f.iBindingStrip);
  if (f.bUseDefaultPacketSize != 0) {
    packetRadio_ = 0;
  } else {
    packetRadio_ = 1;
    WriteLength(IDC_MARUNE_WIDTH, f.iWidth);
    WriteLength(IDC_MARUNE_HEIGHT, f.iHeight);
  }
}

void CFinishingMarunePropertyPage::ShowGroup(std::span<const int> ids, bool shown) {
  for (const int id : ids) ShowControl(id, shown);
}

void CFinishingMarunePropertyPage::EnableGroup(std::span<const int> ids, bool enabled) {
  for (const int id : ids) EnableControl(id, enabled);
}

// With a ticket, all groups are enabled first. Both groups are then hidden and shown again only
// for the folder choice. Without a ticket, everything is disabled at the end, so the layout still
// follows the choice but nothing can be edited. For the default program entry only the corner and
// program choice remain visible.
void CFinishingMarunePropertyPage::UpdateVisibility() {
  const bool ticket = Settings().TicketAv != 0;
  const auto enableAll = [this](bool enabled) {
    EnableGroup(kFolderGroup, enabled);
    EnableGroup(kFoldGroup, enabled);
    EnableGroup(kFinishingChoice, enabled);
  };
  if (ticket) enableAll(true);
  ShowGroup(kFolderGroup, false);
  ShowGroup(kFoldGroup, false);
  if (finishingCombo_.GetSelectedValue() == kFolder) {
    if (Integrated() && SelectedEntry() == FoldProgramEntry::defaultEntry) {
      ShowGroup(kFoldGroup, true);
      ShowGroup(kProgramDetails, false);
    } else if (Integrated()) {
      ShowGroup(kFoldGroup, true);
      ShowGroup(kActionGroup, FullFold());
      if (FullFold()) {
        const std::int32_t action = SelectedAction();
        // The height row is shown only for a full fold or fold-and-reinforce, and only when the
        // folder has kFolderSwitchableCrossfold.
        const bool crossFold = action == VORN_FOLD_ACTION_FULL_FOLD || action == VORN_FOLD_ACTION_FOLD_AND_REINFORCE;
        ShowGroup(kHeightGroup, crossFold && (capabilities_ & kFolderSwitchableCrossfold) != 0);
      }
      ShowGroup(kStripGroup, SelectedMethod() == VORN_FOLD_METHOD_BINDING_EDGE);
      // rules_ gets the page with the current unit, action and method each time the integrated
      // layout is rebuilt.
      rules_.ValidateFoldValues(*this, Unit(), SelectedAction(), SelectedMethod());
    } else {
      ShowGroup(kFolderGroup, true);
      EnableControl(IDC_MARUNE_CORNER, false);
    }
    // Runs only when the folder is chosen; a later disable for a missing ticket overrides it.
    EnableGroup(kPacketGroup, packetRadio_ == 1);
  }
  UpdateMethodIcon();
  if (!ticket) enableAll(false);
}

void CFinishingMarunePropertyPage::UpdateMethodIcon() {
  // Only an entry matching the selected method sets the icon, loaded from the context's module
  // instance.
  for (const MethodIcon& entry : kMethodIcons) {
    if (entry.method != SelectedMethod()) continue;
    const HICON icon = ::LoadIconW(context_->moduleInstance, MAKEINTRESOURCEW(entry.icon));
    SendDlgItemMessage(IDC_MARUNE_METHOD_ICON, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  }
}

// SelectDeliveryOption records the finishing choice. Nothing else is stored unless the folder is
// chosen.
void CFinishingMarunePropertyPage::StoreSettings() {
  DriverDevMode& s = Settings();
  const std::int32_t option = finishingCombo_.GetSelectedValue();
  SelectDeliveryOption(s, option);
  if (option != kFolder) return;
  if (!Integrated()) {
    // A checked IDC_FIN_FOLDMATE box stores SupJFM 1 with PageCorn 0; unchecked stores SupJFM 0
    // with PageCorn kNotSet.
    const bool foldmate = IsChecked(IDC_FIN_FOLDMATE);
    s.SupJFM = foldmate ? 1 : 0;
    s.PageCorn = foldmate ? 0 : kNotSet;
    return;
  }
  s.PageCorn = cornerCombo_.GetSelectedValue();
  // For the integrated folder, SupJFM follows the corner: a PageCorn of 0 stores 1 and any other
  // corner stores 0.
  s.SupJFM = s.PageCorn == 0 ? 1 : 0;
  // The default entry stores useDefault 1 with all six values 0. For example, custom with the
  // compact method and radio 1 stores action (0 unless full fold), strip 0, and the width and
  // height from the edits with the packet flag 0.
  StoredFold stored{1, {0, 0, 0, 0, 0, 0}};
  if (SelectedEntry() != FoldProgramEntry::defaultEntry) {
    FoldProgramSettings& f = stored.settings;
    stored.useDefault = 0;
    f.eFoldAction = FullFold() ? SelectedAction() : 0;
    f.eFoldMethod = SelectedMethod();
    f.iBindingStrip = f.eFoldMethod == VORN_FOLD_METHOD_BINDING_EDGE ? ReadLength(IDC_MARUNE_STRIP) : 0;
    if (packetRadio_ == 1) {
      f.iWidth = ReadLength(IDC_MARUNE_WIDTH);
      f.iHeight = ReadLength(IDC_MARUNE_HEIGHT);
    } else {
      f.bUseDefaultPacketSize = 1;
    }
  }
  s.VornFoldProgram_bUseDefault = stored.useDefault;
  s.VornFoldProgram_eFoldAction = stored.settings.eFoldAction;
  s.VornFoldProgram_eFoldMethod = stored.settings.eFoldMethod;
  s.VornFoldProgram_bUseDefaultPacketSize = stored.settings.bUseDefaultPacketSize;
  s.VornFoldProgram_iWidth = stored.settings.iWidth;
  s.VornFoldProgram_iHeight = stored.settings.iHeight;
  s.VornFoldProgram_iBindingStrip = stored.settings.iBindingStrip;
}

void CFinishingMarunePropertyPage::OnFinishingChange() {
  // Reads packetRadio_ before the layout is rebuilt for the new finishing choice.
  UpdateData(TRUE);
  UpdateVisibility();
  MarkModified();
}

void CFinishingMarunePropertyPage::OnProgramChange() {
  FoldProgramEntry kind;
  int index;
  programCombo_.GetSelection(kind, index);
  // The index is bounds-checked against the retrieved count. A program's lengths are converted
  // from millimetres to the page's unit before they reach the edits. The default and custom
  // entries leave the controls as they are.
  if (kind == FoldProgramEntry::program && index >= 0 && index < programs_.Count()) {
    FoldProgramSettings f = MakeFoldProgramSettings(*programs_.Templates()[index]);
    f.iBindingStrip = InUnit(f.iBindingStrip, Unit());
    f.iWidth = InUnit(f.iWidth, Unit());
    f.iHeight = InUnit(f.iHeight, Unit());
    ApplyProgramSettings({0, f});
    UpdateData(FALSE);
  }
  // Updates the limits for the new action and method, reads the radios back, relays the page and
  // returns focus to the program combo.
  RefreshTexts();
  UpdateData(TRUE);
  UpdateVisibility();
  MarkModified();
  GetDlgItem(IDC_MARUNE_PROGRAM)->SetFocus();
}

void CFinishingMarunePropertyPage::OnActionChange() {
  UpdateData(TRUE);
  // The method combo is keyed by the new action before the shared handler, so its list matches the
  // action.
  methodCombo_.SetKey(static_cast<INTEGRATED_VORN_FOLD_ACTION>(SelectedAction()));
  OnFoldSettingsChange();
}

void CFinishingMarunePropertyPage::OnFoldSettingsChange() {
  // The focused window's handle is kept so focus can be restored after the refills and the show
  // and hide calls.
  CWnd* focus = GetFocus();
  const HWND focused = focus != nullptr ? focus->m_hWnd : nullptr;
  RefreshTexts();
  rules_.ValidateFoldValues(*this, Unit(), SelectedAction(), SelectedMethod());
  // Any edited fold value no longer stands for a listed program, so the custom entry is selected.
  programCombo_.Select(FoldProgramEntry::custom, 0);
  UpdateData(TRUE);
  UpdateVisibility();
  MarkModified();
  if (focused != nullptr) ::SetFocus(focused);
}

void CFinishingMarunePropertyPage::OnLengthEdited() {
  // Only typing counts: the page's own writes happen while the edit has no focus.
  const CWnd* focus = GetFocus();
  // With no focused control the id is 0 and nothing is marked.
  const int id = focus != nullptr ? focus->GetDlgCtrlID() : 0;
  if (id == IDC_MARUNE_STRIP || id == IDC_MARUNE_WIDTH || id == IDC_MARUNE_HEIGHT) MarkModified();
}

void CFinishingMarunePropertyPage::OnModified() { MarkModified(); }

// The stored fold values stay: they are shown again as stored.
void CFinishingMarunePropertyPage::OnDefaults() {
  // Both combos and the foldmate box are reset first. LoadFromSettings then initialises the corner
  // combo and the box again from the settings.
  std::int32_t option = kNotSet;
  finishingCombo_.Initialize(context_, &option, 1, kFinishingOptionKind);
  std::int32_t corner = kNotSet;
  cornerCombo_.Initialize(context_, &corner, 1, kPageCornerKind);
  CheckControl(IDC_FIN_FOLDMATE, false);
  LoadFromSettings();
  UpdateVisibility();
  MarkModified();
}

void CFinishingMarunePropertyPage::OnHelpButton() {
  DebugTrace("----->CFinishingMarunePropertyPage::OnHelp call");
  // Shows the page's single topic, whatever control has focus.
  ShowHelpTopic(m_hWnd, kPageTopic, context_->helpPath);
}
