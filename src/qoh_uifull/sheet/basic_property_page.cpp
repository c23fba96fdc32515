/*
 * Starts, activates, applies and gives help for the Basic page of the document property sheet.
 * OnInitDialog works in a fixed order: printer query, reloading the description's lists for the
 * model, repairing margins, language and DEVMODE, then filling the controls from the DEVMODE,
 * starting the workflow group and the information tree, and only last leaving the caller's lock.
 * OnSetActive reacts to a language change or a reload flag set elsewhere in the sheet by
 * translating and refilling again; OnKillActive writes the controls back into the DEVMODE. The
 * context's result starts as cancelled and becomes applied on Apply or when the start-up rewrites
 * the margins.
 */
#include "sheet/basic_property_page.h"

#include <iterator>

#include "base/modules.h"
#include "entry/devmode_exports.h"
#include "entry/help_display.h"
#include "entry/help_paths.h"
#include "entry/installed_languages.h"
#include "entry/printer_helpers.h"
#include "settings/debug_trace.h"
#include "settings/description_lists.h"
#include "settings/registry_operations.h"
#include "settings/ui_definition.h"
#include "sheet/basic_page_ids.h"
#include "sheet/basic_page_media_source.h"
#include "sheet/basic_page_tables.h"
#include "sheet/conflicts_prepare.h"
#include "sheet/delivery_rules.h"
#include "sheet/dialog_texts.h"
#include "sheet/basic_printer_query.h"
#include "sheet/query_splash.h"
#include "sheet/stored_form_copy.h"
#include "ui/commctrl.h"

namespace {

constexpr std::int32_t kWithAutomatic = 1;
constexpr std::int32_t kOneLeadingItem = 1;
// Margins in the description are millimetres, in the DEVMODE micrometres: 5 becomes 5000.
constexpr std::int32_t kMicrometresPerMillimetre = 1000;
// The entry of PageReloadFlags that OnSetActive reads and ReloadFromDevMode clears.
constexpr std::size_t kThisPagesReloadFlag = 0;

}  // namespace

BEGIN_MESSAGE_MAP(CBasicPropertyPage, CPropertyPage)
  ON_CBN_SELCHANGE(IDC_BASIC_PAGE_SIZE, &CBasicPropertyPage::OnSelChangeComboPageSize)
  ON_BN_CLICKED(IDC_BASIC_PORTRAIT, &CBasicPropertyPage::OnPortrait)
  ON_BN_CLICKED(IDC_BASIC_COLLATE, &CBasicPropertyPage::OnCollate)
  ON_CBN_SELCHANGE(IDC_BASIC_MEDIA_SOURCE, &CBasicPropertyPage::OnSelchangeComboPaperSource)
  ON_CBN_SELCHANGE(IDC_BASIC_MEDIA_TYPE, &CBasicPropertyPage::OnSelchangeComboMediaType)
  ON_BN_CLICKED(IDC_BASIC_LANDSCAPE, &CBasicPropertyPage::OnLandscape)
  ON_BN_CLICKED(IDC_BASIC_CUSTOM_SIZE, &CBasicPropertyPage::OnCustomSize)
  ON_BN_CLICKED(IDC_BASIC_PRINTED_AREA, &CBasicPropertyPage::OnPrintedArea)
  ON_EN_CHANGE(IDC_BASIC_COPIES, &CBasicPropertyPage::OnChangeCopiesEdit)
  ON_EN_KILLFOCUS(IDC_BASIC_COPIES, &CBasicPropertyPage::OnKillfocusCopiesEdit)
  ON_NOTIFY(UDN_DELTAPOS, IDC_BASIC_COPIES_SPIN, &CBasicPropertyPage::OnDeltaposCopiesSpin)
  ON_BN_CLICKED(IDC_BASIC_DEFAULTS, &CBasicPropertyPage::OnDefaults)
  ON_BN_CLICKED(IDC_BASIC_CUT_SIZE, &CBasicPropertyPage::OnCutSize)
  ON_BN_CLICKED(IDC_BASIC_REFRESH, &CBasicPropertyPage::OnRefresh)
  ON_BN_CLICKED(IDC_BASIC_COLLAPSE_ALL, &CBasicPropertyPage::OnCollapseAll)
  ON_BN_CLICKED(IDC_BASIC_EXPAND_ALL, &CBasicPropertyPage::OnExpandAll)
  ON_BN_CLICKED(IDC_BASIC_TO_INBOX, &CBasicPropertyPage::OnToInbox)
  ON_NOTIFY(TVN_SELCHANGINGW, IDC_BASIC_TREE, &CBasicPropertyPage::OnSelchangingTree)
  ON_CBN_SELCHANGE(IDC_BASIC_PAGE_ORDER, &CBasicPropertyPage::OnSelchangeComboPageOrder)
  ON_STN_CLICKED(IDC_BASIC_OPEN_PARKBOX, &CBasicPropertyPage::OnOpenParkbox)
  ON_CBN_SELCHANGE(IDC_BASIC_PARK_NAME, &CBasicPropertyPage::OnCbnSelchangeEditParkName)
  ON_CBN_SETFOCUS(IDC_BASIC_PARK_NAME, &CBasicPropertyPage::SetfocusEditParkName)
  ON_CBN_KILLFOCUS(IDC_BASIC_PARK_NAME, &CBasicPropertyPage::KillfocusEditParkName)
  ON_CBN_EDITCHANGE(IDC_BASIC_PARK_NAME, &CBasicPropertyPage::OnCbnEditchangeEditParkName)
  ON_BN_CLICKED(IDC_BASIC_DIRECT_PRINT, &CBasicPropertyPage::OnDirectPrint)
  ON_CBN_CLOSEUP(IDC_BASIC_PARK_NAME, &CBasicPropertyPage::OnCbnCloseupEditParkName)
  ON_COMMAND(IDOK, &CBasicPropertyPage::OnOK)
  ON_COMMAND(ID_HELP, &CBasicPropertyPage::OnHelpButton)
  ON_WM_HELPINFO()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CBasicPropertyPage::CBasicPropertyPage(PropertySheetContext* context, const PageTitleEntry* titles, int titleCount)
    : CPropertyPage(IDD_BASIC_PAGE), titles_(titles), titleCount_(titleCount), context_(context) {}

CBasicPropertyPage::~CBasicPropertyPage() = default;

// Binds the member controls to the dialog's controls; the base OnInitDialog runs this exchange,
// which is why OnInitDialog calls it before touching any member control.
void CBasicPropertyPage::DoDataExchange(CDataExchange* exchange) {
  CPropertyPage::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_BASIC_COPIES_PICTURE_2, copiesPicture2_);
  DDX_Control(exchange, IDC_BASIC_COPIES_PICTURE_1, copiesPicture1_);
  DDX_Control(exchange, IDC_BASIC_ORIENTATION_PICTURE, orientationPicture_);
  DDX_Control(exchange, IDC_BASIC_COPIES_SPIN, copiesSpin_);
  DDX_Control(exchange, IDC_BASIC_COLLATE, collateBox_);
  DDX_Control(exchange, IDC_BASIC_MEDIA_SOURCE, mediaSource_);
  DDX_Control(exchange, IDC_BASIC_PAGE_SIZE, pageSize_);
  DDX_Control(exchange, IDC_BASIC_MEDIA_TYPE, mediaType_);
  DDX_Control(exchange, IDC_BASIC_PAGE_ORDER, pageOrder_);
  DDX_Control(exchange, IDC_BASIC_COPIES_PICTURE_3, copiesPicture3_);
}

CString CBasicPropertyPage::Text(std::int32_t textId) const { return SheetText(*context_, DevMode(), textId); }

void CBasicPropertyPage::ShowWarning(const CString& text, std::int32_t captionId) {
  MessageBox(text, Text(captionId), MB_ICONWARNING);
}

BOOL CBasicPropertyPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  DebugTrace("----->CBasicPropertyPage::OnInitDialog call");
  *context_->result = kSheetResultCancelled;
  // The Refresh, Collapse All and Expand All buttons work only when the printer answered at start.
  const bool queried = RunStartupPrinterQuery(*context_, *this, query_);
  for (const int id : {IDC_BASIC_REFRESH, IDC_BASIC_COLLAPSE_ALL, IDC_BASIC_EXPAND_ALL}) {
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(queried);
  }
  // The description's lists are made again with the media, so the ones read before go first.
  FreeDescriptionLists(*context_->description);
  CUiDefinition(context_->printer, context_->description)
      .LoadForModel(DevMode().LanguageIndex, Description().DrVer, TRUE);
  // Margins and language are repaired before the help path and the texts, since both read
  // LanguageIndex as RepairLanguage leaves it.
  UpdateMarginsFromDescription();
  RepairLanguage();
  GetPrinterHelpPath(context_->printer, helpPath_, DevMode().LanguageIndex);
  context_->helpPath = helpPath_;
  ValidateDevModeInPlace();

  // The language the texts were drawn in; OnSetActive compares the DEVMODE's against it.
  shownLanguage_ = DevMode().LanguageIndex;
  ShowTranslatedControlesName();
  ShowPaperList(PaperListMode::kFirstFill);
  FillPageOrderCombo();
  FillMediaCombos();
  workflow_.Start(*this, *context_);
  DevMode().JobValue9 = Description().AcqPrinterFlag;

  // UDM_SETRANGE takes the upper bound in the low word and the lower in the high word: CopMax 999
  // gives a range of 1 to 999.
  copiesSpin_.SendMessage(UDM_SETRANGE, 0, MAKELPARAM(Description().CopMax & 0xFFFF, 1));
  ShowCopiesFromDevMode();
  CheckRadioButton(IDC_BASIC_PORTRAIT, IDC_BASIC_LANDSCAPE,
                   DevMode().dmPublic.dmOrientation == DMORIENT_PORTRAIT ? IDC_BASIC_PORTRAIT : IDC_BASIC_LANDSCAPE);
  // The DEVMODE's sizes are divided by 100 to get tenths of a millimetre: 210000 becomes 2100.
  ShowOrientationIcon(DevMode().CpszWidth / 100, DevMode().CpszLength / 100, false);

  infoTree_.InitTreeImages(*this, *context_);
  infoTree_.Build(*this, *context_, query_);
  workflow_.UpdateWorkflowGroup(*this, *context_, query_.host, false);
  UpdateControlStates();
  UpdateCutSizeAndMediaType();
  // Set only after every control is filled, so the fills above still count as the start.
  started_ = true;
  // The sheet is about to be shown: other document sheets of the caller may open now.
  LeaveCallerLock(*context_);
  return TRUE;
}

void CBasicPropertyPage::UpdateMarginsFromDescription() {
  const PrinterDescription& d = Description();
  DriverDevMode& devMode = DevMode();
  // Only the top margin is compared: description TMar 5 against a DEVMODE TMar of 5000 leaves all
  // four margins untouched, even when the others differ.
  if (d.NewMarg == 0 || devMode.UseMargins != 1 || d.TMar * kMicrometresPerMillimetre == devMode.TMar) return;
  devMode.TMar = d.TMar * kMicrometresPerMillimetre;
  devMode.LMar = d.LMar * kMicrometresPerMillimetre;
  devMode.RMar = d.RMar * kMicrometresPerMillimetre;
  devMode.BMar = d.BMar * kMicrometresPerMillimetre;
  *context_->result = kSheetResultApplied;
}

void CBasicPropertyPage::RepairLanguage() {
  CRegistryOperations store(context_->printer);
  // Only the second value, the stored units, is used below.
  std::int32_t userSettings[3] = {};
  const bool read = store.ReadUserSettings(userSettings) == ERROR_SUCCESS;
  DriverDevMode& devMode = DevMode();
  PrinterDescription& d = *context_->description;
  const std::int32_t before = devMode.LanguageIndex;
  int language = before;
  auto mask = static_cast<std::uint32_t>(d.DefMask);
  // May change both the language and the mask in place; the mask goes back into the description.
  GetInstalledLanguages(context_->printer, &language, &mask, d.DefLang);
  d.DefMask = static_cast<std::int32_t>(mask);
  devMode.LanguageIndex = language;
  // Saved when the language changed, the settings could not be read, or the stored units differ
  // from the DEVMODE's.
  if (language != before || !read || userSettings[1] != devMode.UnitsMM) store.SaveUserSettingsFromDevMode(&devMode);
}

void CBasicPropertyPage::ValidateDevModeInPlace() {
  // The zeroed copy receives the stored form and is the validation's input; the result is written
  // straight into the page's DEVMODE.
  DriverDevMode input{};
  CopyStoredForm(DevMode(), input);
  ValidDevModeWithoutConnect(context_->printer, &input.dmPublic, &DevMode().dmPublic, nullptr);
}

void CBasicPropertyPage::ShowTranslatedControlesName() {
  DebugTrace("----->CBasicPropertyPage::ShowTranslatedControlesName call");
  for (const DialogTextRow& row : BasicPageTextRows()) {
    if (CWnd* control = GetDlgItem(row.controlId)) control->SetWindowText(Text(BasicPageTextId(row, Description())));
  }
}

void CBasicPropertyPage::FillPageOrderCombo() {
  pageOrder_.ResetContent();
  pageOrder_.AddString(Text(kFrontToBackText));
  pageOrder_.AddString(Text(kBackToFrontText));
  // Printing to a file forces item 0, front to back, and locks the combo; otherwise PageOrder is
  // used as the item index.
  if (IsPrintToFile(context_->printer)) {
    pageOrder_.SetCurSel(0);
    pageOrder_.EnableWindow(FALSE);
  } else {
    pageOrder_.SetCurSel(DevMode().PageOrder);
  }
}

void CBasicPropertyPage::FillMediaCombos() {
  mediaSource_.Fill(context_, &DevMode().CurPaperSource, kWithAutomatic);
  // Without media types the combo only gets the context and stays disabled.
  if (Description().MTypeAv == 0) {
    mediaType_.SetContext(context_);
    mediaType_.EnableWindow(FALSE);
    return;
  }
  // A failed load means the chosen media is not in the list; the user is warned.
  if (!mediaType_.LoadFromSetting(context_, kOneLeadingItem, &query_.feeders)) {
    ShowWarning(Text(kMediaUnavailableText), kWarningCaptionText);
  }
}

void CBasicPropertyPage::ShowCopiesFromDevMode() {
  const DriverDevMode& devMode = DevMode();
  SetDlgItemInt(IDC_BASIC_COPIES, static_cast<UINT>(devMode.dmPublic.dmCopies), FALSE);
  if (Description().CollateAvail != 0) {
    // Collation is offered only for more than one copy; without CollateAvail the box is hidden.
    collateBox_.EnableWindow(devMode.dmPublic.dmCopies != 1);
    collateBox_.SetCheck(devMode.dmPublic.dmCollate != 0 ? BST_CHECKED : BST_UNCHECKED);
  } else {
    collateBox_.ShowWindow(SW_HIDE);
  }
  ShowCopiesIcon(devMode.dmPublic.dmCopies, devMode.dmPublic.dmCollate != 0);
}

BOOL CBasicPropertyPage::OnSetActive() {
  DismissQuerySplash();
  PrinterDescription& d = *context_->description;
  const bool reload = d.PageReloadFlags[kThisPagesReloadFlag] != 0;
  const bool newLanguage = DevMode().LanguageIndex != shownLanguage_;
  // The language was changed on another page: the cached DLL is released, the tree and the page
  // order combo use the new texts.
  if (newLanguage) {
    shownLanguage_ = DevMode().LanguageIndex;
    // The sheet's cached language DLL is the old language's: the next text loads the new one.
    if (context_->languageModule != nullptr) FreeLibrary(context_->languageModule);
    context_->languageModule = nullptr;
    infoTree_.Rebuild(*this, *context_, query_);
    FillPageOrderCombo();
  }
  if (newLanguage || reload) {
    ShowTranslatedControlesName();
    CheckMediaSourceStillOffered();
    RefillMediaCombos();
    // A reload comes from the filter or a profile; otherwise the size is kept by name among the
    // custom sizes.
    ShowPaperList(reload ? PaperListMode::kAfterFilter : PaperListMode::kAfterCustomSizes);
  }
  if (reload) ReloadFromDevMode();
  UpdateControlStates();
  ShowOrientationIcon(DevMode().CpszWidth / 100, DevMode().CpszLength / 100, false);
  UpdateCutSizeAndMediaType();
  return CPropertyPage::OnSetActive();
}

void CBasicPropertyPage::CheckMediaSourceStillOffered() {
  if (MediaSourceStillOffered(DevMode(), Description())) return;
  DevMode().CurPaperSource = 0;
  ShowWarning(Text(kMediaUnavailableText), kWarningCaptionText);
}

void CBasicPropertyPage::ReloadFromDevMode() {
  // Cleared first, so a later activation without a new profile skips the reload; SetModified
  // enables Apply.
  context_->description->PageReloadFlags[kThisPagesReloadFlag] = 0;
  SetModified();
  const bool portrait = DevMode().dmPublic.dmOrientation == DMORIENT_PORTRAIT;
  CheckRadioButton(IDC_BASIC_PORTRAIT, IDC_BASIC_LANDSCAPE, portrait ? IDC_BASIC_PORTRAIT : IDC_BASIC_LANDSCAPE);
  // Calling the click handler redoes everything a click on that button would.
  if (portrait) {
    OnPortrait();
  } else {
    OnLandscape();
  }
  FillPageOrderCombo();
  ShowCopiesFromDevMode();
  ReloadWorkflowGroup();
}

void CBasicPropertyPage::RefillMediaCombos() {
  mediaSource_.Initialize(context_, &DevMode().CurPaperSource, kWithAutomatic);
  if (Description().MTypeAv != 0 && !mediaType_.Initialize(context_, kOneLeadingItem, &query_.feeders)) {
    ShowWarning(Text(kMediaUnavailableText), kWarningCaptionText);
  }
}

BOOL CBasicPropertyPage::OnKillActive() {
  // Saving on leaving the tab lets the other pages read the current values.
  SaveToDevMode();
  return CPropertyPage::OnKillActive();
}

void CBasicPropertyPage::OnOK() {
  // OK always saves the park name history; Apply saves it only in user default mode.
  workflow_.SaveParkNameHistory(*context_);
  CPropertyPage::OnOK();
}

BOOL CBasicPropertyPage::OnApply() {
  {
    // The conflicts object is destroyed at the end of this block, right after the delivery
    // conflicts are resolved.
    CConflictsPrepare conflicts;
    ResolveDeliveryConflicts(context_, 0, &conflicts);
  }
  if (context_->userDefaultMode) {
    workflow_.SaveParkNameHistory(*context_);
    // In user default mode the DEVMODE is also stored as the printer's user default.
    SetUserDefaultDevMode(context_->printer, &DevMode().dmPublic);
  }
  *context_->result = kSheetResultApplied;
  return CPropertyPage::OnApply();
}

void CBasicPropertyPage::OnHelpButton() { ShowHelpTopic(m_hWnd, kBasicPageHelpTopic, context_->helpPath); }

BOOL CBasicPropertyPage::OnHelpInfo(HELPINFO* info) {
  const auto rows = BasicPageHelpRows();
  // The table goes as pointer and count; the base handler still runs afterwards.
  ShowHelpInfoHelp(info, rows.data(), static_cast<int>(rows.size()), context_->helpPath);
  return CPropertyPage::OnHelpInfo(info);
}

void CBasicPropertyPage::OnContextMenu(CWnd* window, CPoint) {
  // A right click on the page itself or on nothing shows no help menu.
  if (window == nullptr || window->m_hWnd == m_hWnd) return;
  const auto rows = BasicPageHelpRows();
  ShowContextMenuHelp(this, window, rows.data(), static_cast<int>(rows.size()), context_->helpPath);
}
