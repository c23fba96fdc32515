/*
 * Edits the job's graphics settings in the sheet's shared DriverDevMode through the Image tab.
 * OnInitDialog shows translated texts, fills the colour combo and the group's combos from the
 * DevMode, applies the ticket rules and asks the printer about toner saving; OnSetActive refills
 * after a language change or a pending reload flag; OnKillActive and OnApply read the controls
 * back. Which setting each combo holds follows ImageModelGroupOf, so the fill, save and help code
 * must agree on the group.
 */
#include "sheet/image_property_page.h"

#include "entry/help_display.h"
#include "entry/printer_helpers.h"
#include "settings/debug_trace.h"
#include "sheet/dialog_texts.h"
#include "sheet/image_page_ids.h"
#include "ui/commctrl.h"

namespace {

// This page's slot in the description's PageReloadFlags; a nonzero entry makes OnSetActive refill
// the page and OnApply skip reading the controls.
constexpr std::size_t kThisPagesReloadFlag = 2;
constexpr std::int32_t kNoUnsetItem = 0;
constexpr std::int32_t kWithUnsetItem = 1;
// Option kinds the page hands its combos.
constexpr std::int32_t kColourKind = 11;
constexpr std::int32_t kPrintContentKind = 6;
constexpr std::int32_t kQualityKind = 7;
constexpr std::int32_t kPosterKind = 18;
constexpr std::int32_t kColourFeelKind = 15;
// The resolution combos take their options from control 1000, as the option-combo kind 13 does.
constexpr std::int32_t kResolutionKind = kRotationOptionKind;
constexpr WORD kColourPicture = 244;
constexpr WORD kMonochromePicture = 369;

}  // namespace

BEGIN_MESSAGE_MAP(CImagePropertyPage, CPropertyPage)
  ON_WM_PAINT()
  ON_CBN_SELCHANGE(IDC_IMAGE_COLOUR, &CImagePropertyPage::OnSelchangeColor)
  ON_CBN_SELCHANGE(IDC_IMAGE_CONTENT, &CImagePropertyPage::OnSelchangeContent)
  ON_CBN_SELCHANGE(IDC_IMAGE_QUALITY, &CImagePropertyPage::OnSelchangeQuality)
  ON_CBN_SELCHANGE(IDC_IMAGE_RESOLUTION, &CImagePropertyPage::OnSelchangeResolution)
  ON_CBN_SELCHANGE(IDC_IMAGE_COLOUR_FEEL, &CImagePropertyPage::OnSelchangeColorFeel)
  ON_BN_CLICKED(IDC_IMAGE_COLOUR_SETTINGS, &CImagePropertyPage::OnBUTTONAdvancedGraphic)
  ON_BN_CLICKED(IDC_IMAGE_DATA_MORE, &CImagePropertyPage::OnButtonAdvDataGen)
  ON_BN_CLICKED(IDC_IMAGE_ENHANCE, &CImagePropertyPage::OnButtonEnhanceColors)
  ON_BN_CLICKED(IDC_IMAGE_STAMPING, &CImagePropertyPage::OnButtonStamping)
  ON_BN_CLICKED(IDC_IMAGE_TONER_SAVING, &CImagePropertyPage::ActivateApplyButton)
  ON_BN_CLICKED(IDC_IMAGE_DEFAULTS, &CImagePropertyPage::OnBUTTONDefault)
  ON_COMMAND(ID_HELP, &CImagePropertyPage::OnHelp)
  ON_WM_HELPINFO()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CImagePropertyPage::CImagePropertyPage() : CPropertyPage(IDD_IMAGE_PAGE) {}

// The template goes in through m_psp, so this has to happen before the sheet creates the page
// window; qualityCombo_ then tells the fill and save code whether the quality combo exists.
void CImagePropertyPage::UseTemplate(const ImagePageTemplate& chosen) {
  m_psp.pszTemplate = MAKEINTRESOURCEW(chosen.templateId);
  qualityCombo_ = !chosen.withoutQualityControl;
}

// Subclasses each control to its member; CPropertyPage::OnInitDialog runs this through UpdateData,
// so the members are usable only after that call.
void CImagePropertyPage::DoDataExchange(CDataExchange* exchange) {
  CPropertyPage::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_IMAGE_STAMPING, stamping_);
  DDX_Control(exchange, IDC_IMAGE_ENHANCE, enhance_);
  DDX_Control(exchange, IDC_IMAGE_COLOUR_FEEL, colourFeel_);
  DDX_Control(exchange, IDC_IMAGE_RESOLUTION_ICON, resolutionIcon_);
  DDX_Control(exchange, IDC_IMAGE_COLOUR_ICON, colourIcon_);
  DDX_Control(exchange, IDC_IMAGE_QUALITY_ICON, qualityIcon_);
  DDX_Control(exchange, IDC_IMAGE_CONTENT_ICON, contentIcon_);
  DDX_Control(exchange, IDC_IMAGE_RESOLUTION, resolution_);
  DDX_Control(exchange, IDC_IMAGE_CONTENT, content_);
  DDX_Control(exchange, IDC_IMAGE_QUALITY, quality_);
  DDX_Control(exchange, IDC_IMAGE_COLOUR, colour_);
  DDX_Control(exchange, IDC_IMAGE_TONER_SAVING, tonerSaving_);
}

bool CImagePropertyPage::ReloadPending() const {
  return Description().PageReloadFlags[kThisPagesReloadFlag] != 0;
}

BOOL CImagePropertyPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  DebugTrace("----->CImagePropertyPage::OnInitDialog call");
  // OnSetActive compares this with the DevMode's language to know when the texts must be reloaded.
  shownLanguage_ = DevMode().LanguageIndex;
  ShowTranslatedControlesName();
  colour_.InitializeWithIconAndId(&colourIcon_, context_, &DevMode().Color, kNoUnsetItem, kColourKind);
  // Reads the colour combo's selection, so it must follow that combo's fill.
  EnableColourSettings();
  FillGroupCombos(false);
  stamping_.EnableWindow(Description().StampAv != 0);
  // toner_ is still unanswered here, so this pass leaves the toner box to ShowTonerSaving below.
  TicketDisableItems();
  DisplayColorFeel();
  picture_.LoadByFlag(Description().ColAv, context_->moduleInstance, kMonochromePicture, kColourPicture);
  // Last, since for the toner-saving model it can block for up to a minute on the printer query.
  ShowTonerSaving();
  // The sheet's result stays as it is: a page that started earlier may already have marked the settings
  // applied, and showing this page changes nothing.
  return TRUE;
}

void CImagePropertyPage::ShowTranslatedControlesName() {
  DebugTrace("----->CImagePropertyPage::ShowTranslatedControlesName call");
  // Rows whose control the chosen template lacks find no window and are skipped.
  for (const DialogTextRow& row : ImagePageTextRows(Description())) {
    if (CWnd* control = GetDlgItem(row.controlId)) control->SetWindowText(SheetText(*context_, DevMode(), row.textId));
  }
}

// The combo works on a 32-bit copy because Resolution is a 16-bit field; the copy is written back,
// narrowed, once the combo is set up.
void CImagePropertyPage::FillResolutionCombo(COwnCombo& combo, CWnd& icon, std::int32_t optionsControl,
                                             bool refill) {
  std::int32_t resolution = DevMode().Resolution;
  if (refill) {
    combo.Initialize(context_, &resolution, kNoUnsetItem, kResolutionKind);
  } else {
    combo.InitializeWithIcon(&icon, context_, &resolution, kNoUnsetItem, kResolutionKind, optionsControl);
  }
  DevMode().Resolution = static_cast<std::uint16_t>(resolution);
}

void CImagePropertyPage::FillGroupCombos(bool refill) {
  DriverDevMode& devMode = DevMode();
  // A refill passes only the setting, unset flag and kind; the icon and options control given on
  // the first fill are not passed again.
  const auto fill = [&](COwnCombo& combo, CWnd& icon, std::int32_t* setting, std::int32_t addUnset,
                        std::int32_t kind, std::int32_t optionsControl) {
    if (refill) {
      combo.Initialize(context_, setting, addUnset, kind);
    } else {
      combo.InitializeWithIcon(&icon, context_, setting, addUnset, kind, optionsControl);
    }
  };
  // The same combo holds different settings by group: in A resolution_, content_ and quality_ hold
  // resolution, print content and quality; in B and C content_ holds the resolution, and quality_
  // holds quality in B and poster mode or print content in C.
  switch (Group()) {
    case ImageModelGroup::kFirstModel:
      FillResolutionCombo(resolution_, resolutionIcon_, IDC_IMAGE_RESOLUTION, refill);
      fill(content_, contentIcon_, &devMode.PrintContent, kWithUnsetItem, kPrintContentKind, IDC_IMAGE_CONTENT);
      fill(quality_, qualityIcon_, &devMode.Quality, kWithUnsetItem, kQualityKind, IDC_IMAGE_QUALITY);
      break;
    case ImageModelGroup::kQuality: {
      FillResolutionCombo(content_, contentIcon_, IDC_IMAGE_RESOLUTION_OPTIONS, refill);
      // Two models offer no unset quality when the page first opens.
      const std::int32_t model = Description().DrVer;
      // Models 26 and 29 get no unset quality item on the first fill but do get one on a refill
      // after a language change or reload.
      const bool noUnset = !refill && (model == 26 || model == 29);
      fill(quality_, qualityIcon_, &devMode.Quality, noUnset ? kNoUnsetItem : kWithUnsetItem, kQualityKind,
           IDC_IMAGE_QUALITY);
      break;
    }
    case ImageModelGroup::kOther:
      FillResolutionCombo(content_, contentIcon_, IDC_IMAGE_RESOLUTION_OPTIONS, refill);
      // The template without the quality combo: combo, label and icon are hidden and no setting is
      // bound.
      if (!qualityCombo_) {
        for (const int id : {IDC_IMAGE_QUALITY, IDC_IMAGE_QUALITY_LABEL, IDC_IMAGE_QUALITY_ICON}) {
          GetDlgItem(id)->ShowWindow(SW_HIDE);
        }
      } else if (Description().PosterAv != 0) {
        fill(quality_, qualityIcon_, &devMode.PosterMode, kWithUnsetItem, kPosterKind, IDC_IMAGE_POSTER_OPTIONS);
        // Poster mode cannot be chosen while the colour mode is black-and-white vector.
        if (devMode.Color == kBlackAndWhiteVector) quality_.EnableWindow(FALSE);
      } else {
        fill(quality_, qualityIcon_, &devMode.PrintContent, kWithUnsetItem, kPrintContentKind, IDC_IMAGE_CONTENT);
      }
      break;
  }
  // Runs after the fill because it reads both the resolution and the quality selections.
  ShowQualityRelatedResolution();
}

// Only while the resolution combo sits on its unset item does it get the icon of the resolution
// Automatic stands for; e.g. model 18 with quality 5 shows the 600 icon. Group C leaves the icon
// alone.
void CImagePropertyPage::ShowQualityRelatedResolution() {
  const ImageModelGroup group = Group();
  if (group == ImageModelGroup::kOther) return;
  COwnCombo& combo = group == ImageModelGroup::kFirstModel ? resolution_ : content_;
  if (combo.GetSelectedValue() != kUnsetOption) return;
  if (const auto shown = AutomaticResolutionIcon(Description().DrVer, quality_.GetSelectedValue())) {
    combo.ShowOptionIcon(IDC_IMAGE_RESOLUTION, *shown);
  }
}

void CImagePropertyPage::EnableColourSettings() {
  // The button may be absent from the template; it is disabled for black-and-white vector colour.
  if (CWnd* button = GetDlgItem(IDC_IMAGE_COLOUR_SETTINGS)) {
    button->EnableWindow(colour_.GetSelectedValue() != kBlackAndWhiteVector);
  }
}

bool CImagePropertyPage::EnhanceAllowed() {
  // The colour mode comes from the DevMode, not the colour combo, so a colour choice not yet saved
  // does not count.
  return DevMode().Color == 0 && colourFeel_.GetSelectedValue() == kEnhancedColourFeel;
}

// Three cases when colour feel is usable: a non-colour mode empties and disables the combo, an
// empty combo gets its first fill, otherwise the combo is rebound to the setting; the enhance
// button then follows EnhanceAllowed.
void CImagePropertyPage::DisplayColorFeel() {
  if (!ColourFeelUsable()) {
    colourFeel_.EnableWindow(FALSE);
    enhance_.EnableWindow(FALSE);
    return;
  }
  if (DevMode().Color != 0) {
    colourFeel_.Clear();
    colourFeel_.SetContext(context_);
    colourFeel_.EnableWindow(FALSE);
  } else if (colourFeel_.GetCount() == 0) {
    FillColourFeel();
  } else {
    colourFeel_.Initialize(context_, &DevMode().ColorFeel, kWithUnsetItem, kColourFeelKind);
  }
  enhance_.EnableWindow(EnhanceAllowed());
}

void CImagePropertyPage::FillColourFeel() {
  colourFeel_.InitializeWithId(context_, &DevMode().ColorFeel, kWithUnsetItem, kColourFeelKind);
}

void CImagePropertyPage::TicketDisableItems() {
  const PrinterDescription& d = Description();
  // The rules apply only when the description sets TicDis; each control below is then enabled only
  // while the DevMode's TicketAv is set, plus its own condition.
  if (d.TicDis == 0) return;
  const DriverDevMode& devMode = DevMode();
  const bool ticket = devMode.TicketAv != 0;
  if (qualityCombo_) {
    quality_.EnableWindow(ticket && !(PosterCombo() && devMode.Color == kBlackAndWhiteVector));
  } else {
    quality_.ShowWindow(SW_HIDE);
  }
  // Only in group A is content_ the print-content combo; in B and C it is the resolution combo and
  // is left as it is.
  if (Group() == ImageModelGroup::kFirstModel) content_.EnableWindow(ticket);
  if (ColourFeelUsable()) {
    colourFeel_.EnableWindow(ticket && colourFeel_.GetCount() > 0);
    enhance_.EnableWindow(ticket && EnhanceAllowed());
  } else {
    colourFeel_.EnableWindow(FALSE);
    enhance_.EnableWindow(FALSE);
  }
  if (d.StampAv != 0) stamping_.EnableWindow(ticket);
  // An unanswered toner box stays disabled, as ShowTonerSaving left it.
  if (toner_.answered) tonerSaving_.EnableWindow(ticket);
}

void CImagePropertyPage::ShowTonerSaving() {
  // Cleared first so every other model stays unanswered, which keeps
  // GetAndSaveCurrentControlsValues from writing TonerSaving.
  toner_ = {};
  const std::int32_t stored = DevMode().TonerSaving;
  if (Description().DrVer != kTonerSavingModel) {
    tonerSaving_.ShowWindow(SW_HIDE);
    return;
  }
  tonerSaving_.ShowWindow(SW_SHOW);
  toner_ = QueryTonerSaving(*context_, *this);
  if (!toner_.answered) {
    // Unchangeable: a value the settings already hold stays in sight.
    tonerSaving_.EnableWindow(FALSE);
    if (stored == 0) tonerSaving_.ShowWindow(SW_HIDE);
    return;
  }
  tonerSaving_.EnableWindow(TRUE);
  // E.g. answered with offered 1 and stored 2 shows a checked box, stored 1 an unchecked one;
  // offered 0 hides the box unchecked.
  const bool offered = toner_.offered == 1;
  if (!offered) tonerSaving_.ShowWindow(SW_HIDE);
  tonerSaving_.SetCheck(offered && stored == kTonerSavingOn ? BST_CHECKED : BST_UNCHECKED);
}

// Mirrors FillGroupCombos: each group reads back the combos it filled, then the public colour and
// resolution fields are derived from the private ones.
void CImagePropertyPage::GetAndSaveCurrentControlsValues() {
  DriverDevMode& devMode = DevMode();
  devMode.Color = colour_.GetSelectedValue();
  // Only colour mode 0 counts as colour for the public DEVMODE; any other mode is monochrome.
  devMode.dmPublic.dmColor = devMode.Color == 0 ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
  switch (Group()) {
    case ImageModelGroup::kFirstModel:
      devMode.Quality = quality_.GetSelectedValue();
      devMode.Resolution = static_cast<std::uint16_t>(resolution_.GetSelectedValue());
      devMode.PrintContent = content_.GetSelectedValue();
      break;
    case ImageModelGroup::kQuality:
      devMode.Resolution = static_cast<std::uint16_t>(content_.GetSelectedValue());
      devMode.Quality = quality_.GetSelectedValue();
      break;
    case ImageModelGroup::kOther:
      devMode.Resolution = static_cast<std::uint16_t>(content_.GetSelectedValue());
      if (!qualityCombo_) {
        // Without the quality combo none of the three settings it could hold keeps a value.
        devMode.Quality = devMode.PrintContent = devMode.PosterMode = kUnsetOption;
      } else if (Description().PosterAv != 0) {
        devMode.PosterMode = quality_.GetSelectedValue();
      } else {
        devMode.PrintContent = quality_.GetSelectedValue();
      }
      break;
  }
  if (Description().DrVer == kTonerSavingModel && toner_.answered) {
    devMode.TonerSaving = tonerSaving_.GetCheck() == BST_CHECKED ? kTonerSavingOn : kTonerSavingOff;
  }
  // Derived after Resolution and Quality are updated; e.g. an unset resolution with quality 5 puts
  // 600 into both public fields.
  const std::int16_t printed = PrintedResolution(devMode.Resolution, devMode.Quality);
  devMode.dmPublic.dmPrintQuality = printed;
  devMode.dmPublic.dmYResolution = printed;
  if (ColourFeelUsable()) devMode.ColorFeel = colourFeel_.GetSelectedValue();
}

BOOL CImagePropertyPage::OnSetActive() {
  DebugTrace("----->CImagePropertyPage::OnSetActive call");
  // Refills on a language change or on this page's reload flag; the flag is cleared before the
  // refill so the next activation does not repeat it.
  if (DevMode().LanguageIndex != shownLanguage_ || ReloadPending()) {
    shownLanguage_ = DevMode().LanguageIndex;
    context_->description->PageReloadFlags[kThisPagesReloadFlag] = 0;
    ShowTranslatedControlesName();
    colour_.Initialize(context_, &DevMode().Color, kNoUnsetItem, kColourKind);
    FillGroupCombos(true);
    DisplayColorFeel();
    EnableColourSettings();
  }
  // Runs on every activation, whether or not the page was refilled.
  TicketDisableItems();
  return CPropertyPage::OnSetActive();
}

BOOL CImagePropertyPage::OnKillActive() {
  DebugTrace("----->CImagePropertyPage::OnKillActive call");
  GetAndSaveCurrentControlsValues();
  return CPropertyPage::OnKillActive();
}

BOOL CImagePropertyPage::OnApply() {
  DebugTrace("----->CImagePropertyPage::OnApply call");
  // While a reload is pending the controls still show the earlier settings, so reading them would
  // overwrite the DevMode's newer values.
  if (!ReloadPending()) GetAndSaveCurrentControlsValues();
  // In user default mode the public part of the DevMode is also stored as the user's default.
  if (context_->userDefaultMode) SetUserDefaultDevMode(context_->printer, &DevMode().dmPublic);
  return CPropertyPage::OnApply();
}

void CImagePropertyPage::OnPaint() {
  CPaintDC dc(this);
  picture_.Paint(m_hWnd, &dc);
}

void CImagePropertyPage::ActivateApplyButton() {
  // PSM_CHANGED with this page's window enables the sheet's Apply button; the toner checkbox click
  // is mapped here too.
  if (CWnd* sheet = GetParent()) sheet->SendMessage(PSM_CHANGED, reinterpret_cast<WPARAM>(m_hWnd));
}

void CImagePropertyPage::OnHelp() { ShowHelpTopic(m_hWnd, kImagePageHelpTopic, context_->helpPath); }

BOOL CImagePropertyPage::OnHelpInfo(HELPINFO* info) {
  // Rebuilt from the description for each request, so the topics match the group and model.
  const auto rows = ImagePageHelpRows(Description());
  ShowHelpInfoHelp(info, rows.data(), static_cast<int>(rows.size()), context_->helpPath);
  return CPropertyPage::OnHelpInfo(info);
}

void CImagePropertyPage::OnContextMenu(CWnd* window, CPoint) {
  // No window, or a right-click on the page itself rather than on a control, shows no help.
  if (window == nullptr || window->m_hWnd == m_hWnd) return;
  const auto rows = ImagePageHelpRows(Description());
  ShowContextMenuHelp(this, window, rows.data(), static_cast<int>(rows.size()), context_->helpPath);
}
