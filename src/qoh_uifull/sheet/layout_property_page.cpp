// The Layout page's life in the sheet: start, activation, leaving, Apply, its picture, help and the dialogs it
// opens. The scale controls themselves are in layout_scale_controls.cpp.
#include "sheet/layout_property_page.h"

#include <iterator>

#include "base/modules.h"
#include "entry/help_display.h"
#include "entry/measure_texts.h"
#include "entry/printer_helpers.h"
#include "settings/debug_trace.h"
#include "sheet/advanced_layout.h"
#include "sheet/dialog_texts.h"
#include "sheet/layout_page_ids.h"
#include "sheet/page_titles.h"
#include "sheet/stored_form_copy.h"

namespace {

// Picture resources chosen by the description's colour flag.
constexpr WORD kColourPicture = 244;
constexpr WORD kMonochromePicture = 369;
constexpr char16_t kPageHelpTopic[] = u"M026254";

// Text ids per control, applied at start and after each language change.
constexpr DialogTextRow kTextRows[] = {
    {IDC_LAYOUT_SCALE_GROUP, 6196}, {IDC_LAYOUT_PRINTER_DEFAULT, 3004},     {IDC_LAYOUT_TO_MEDIA, 6216},
    {IDC_LAYOUT_PERCENTAGE, 3230},  {IDC_LAYOUT_KEEP_RATIO, 6200},          {IDC_LAYOUT_MORE_HINT, 6212},
    {IDC_LAYOUT_TRANSFORMATION_GROUP, 6211}, {IDC_LAYOUT_MORE, 6201}, {IDC_LAYOUT_DEFAULTS, 3074},
};

// All six scale controls share one topic.
constexpr ControlHelpRow kHelpRows[] = {
    {IDC_LAYOUT_PRINTER_DEFAULT, u"M022780"}, {IDC_LAYOUT_TO_MEDIA, u"M022780"}, {IDC_LAYOUT_PERCENTAGE, u"M022780"},
    {IDC_LAYOUT_WIDTH, u"M022780"},           {IDC_LAYOUT_HEIGHT, u"M022780"},   {IDC_LAYOUT_KEEP_RATIO, u"M022780"},
    {IDC_LAYOUT_MORE, u"M026277"},            {IDC_LAYOUT_DEFAULTS, u"M028595"},
};
constexpr int kHelpRowCount = static_cast<int>(std::size(kHelpRows));

}  // namespace

BEGIN_MESSAGE_MAP(CLayoutPropertyPage, CPropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(IDC_LAYOUT_PRINTER_DEFAULT, &CLayoutPropertyPage::OnRadioPrinterDefault)
  ON_BN_CLICKED(IDC_LAYOUT_TO_MEDIA, &CLayoutPropertyPage::OnRadioToMedia)
  ON_BN_CLICKED(IDC_LAYOUT_PERCENTAGE, &CLayoutPropertyPage::OnRadioPercentage)
  ON_BN_CLICKED(IDC_LAYOUT_KEEP_RATIO, &CLayoutPropertyPage::OnCheckKeepRatio)
  ON_EN_CHANGE(IDC_LAYOUT_WIDTH, &CLayoutPropertyPage::OnChangeScaleX)
  ON_EN_CHANGE(IDC_LAYOUT_HEIGHT, &CLayoutPropertyPage::OnChangeScaleY)
  ON_EN_KILLFOCUS(IDC_LAYOUT_WIDTH, &CLayoutPropertyPage::OnKillfocusScaleX)
  ON_EN_KILLFOCUS(IDC_LAYOUT_HEIGHT, &CLayoutPropertyPage::OnKillfocusScaleY)
  ON_BN_CLICKED(IDC_LAYOUT_MORE, &CLayoutPropertyPage::OnButtonMore)
  ON_BN_CLICKED(IDC_LAYOUT_DEFAULTS, &CLayoutPropertyPage::OnBUTTONDefault)
  ON_COMMAND(ID_HELP, &CLayoutPropertyPage::OnHelpButton)
  ON_WM_HELPINFO()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CLayoutPropertyPage::CLayoutPropertyPage() : CPropertyPage(IDD_LAYOUT_PAGE) {}

// Only these two are members; the other controls are reached through GetDlgItem.
void CLayoutPropertyPage::DoDataExchange(CDataExchange* exchange) {
  CPropertyPage::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_LAYOUT_KEEP_RATIO, keepRatio_);
  DDX_Control(exchange, IDC_LAYOUT_SCALE_ICON, scaleIcon_);
}

BOOL CLayoutPropertyPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  DebugTrace("----->CLayoutPropertyPage::OnInitDialog call");
  shownLanguage_ = DevMode().LanguageIndex;
  ShowTranslatedControlesName();
  // Taken before ShowScaleRange, which OnSetActive redraws when the decimal separator changes, so
  // the range's display depends on it.
  TakeLanguageSeparators();

  for (const int id : {IDC_LAYOUT_SPARE_ICON, IDC_LAYOUT_SPARE_NOTE}) GetDlgItem(id)->ShowWindow(SW_HIDE);
  ShowScaleRange();
  const bool scalingOffered = Description().ScalAv != 0;
  GetDlgItem(IDC_LAYOUT_PERCENT_LABEL)->ShowWindow(scalingOffered ? SW_SHOW : SW_HIDE);
  GetDlgItem(IDC_LAYOUT_TO_MEDIA)->EnableWindow(scalingOffered);
  GetDlgItem(IDC_LAYOUT_PERCENTAGE)->EnableWindow(scalingOffered);
  // Without scaling the stored mode is reset to kNotSet before ShowScaleMode shows it.
  if (!scalingOffered) DevMode().ScaleMode = kNotSet;
  ShowScaleMode();
  ShowScaleIcon();

  picture_.LoadByFlag(Description().ColAv, context_->moduleInstance, kMonochromePicture, kColourPicture);
  // The sheet's result stays: another page may have applied already.
  TicketDisableItems();
  // Set last, so calls to ActivateApplyButton while the controls are being filled mark nothing
  // modified.
  initialised_ = true;
  return TRUE;
}

void CLayoutPropertyPage::ShowTranslatedControlesName() {
  for (const DialogTextRow& row : kTextRows) {
    if (CWnd* control = GetDlgItem(row.controlId)) control->SetWindowText(SheetText(*context_, DevMode(), row.textId));
  }
}

void CLayoutPropertyPage::TakeLanguageSeparators() {
  CString decimal;
  CString grouping;
  GetLanguageSeparators(decimal, DevMode().LanguageIndex, grouping);
  // Only the first character of each separator is kept.
  separators_ = {decimal.GetAt(0), grouping.GetAt(0)};
}

// Indexed by kLayoutPageKind in the description's shared reload-flag array.
bool CLayoutPropertyPage::ReloadPending() const { return Description().PageReloadFlags[kLayoutPageKind] != 0; }

BOOL CLayoutPropertyPage::OnSetActive() {
  // Only a language change refreshes texts and separators; range and values are redrawn only if
  // the decimal separator differs, e.g. after a switch from '.' to ','.
  if (DevMode().LanguageIndex != shownLanguage_) {
    shownLanguage_ = DevMode().LanguageIndex;
    // The sheet's cached language DLL is the old language's: the next text loads the new one.
    if (context_->languageModule != nullptr) FreeLibrary(context_->languageModule);
    // Reset even when nothing was loaded, so the freed handle is not used again.
    context_->languageModule = nullptr;
    ShowTranslatedControlesName();
    const char16_t shownDecimal = separators_.decimal;
    TakeLanguageSeparators();
    if (separators_.decimal != shownDecimal) {
      ShowScaleRange();
      ShowScaleValues();
    }
  }
  // A profile's settings are shown before the rules below judge them.
  if (ReloadPending()) ReloadFromDevMode();
  // The to-media rule and the ticket rules run on every activation, after any reload.
  ApplyToMediaAvailability();
  TicketDisableItems();
  return CPropertyPage::OnSetActive();
}

void CLayoutPropertyPage::ReloadFromDevMode() {
  // Cleared first so a set flag causes one reload.
  context_->description->PageReloadFlags[kLayoutPageKind] = 0;
  for (const int id : {IDC_LAYOUT_SPARE_ICON, IDC_LAYOUT_SPARE_NOTE}) GetDlgItem(id)->ShowWindow(SW_HIDE);
  ShowScaleMode();
  ApplyKeepRatio();
  ShowScaleIcon();
}

BOOL CLayoutPropertyPage::OnKillActive() {
  GetAndSaveCurrentControlsValues();
  return CPropertyPage::OnKillActive();
}

BOOL CLayoutPropertyPage::OnApply() {
  // Return pressed in an edit closes the sheet without the edit losing the focus: its check runs here.
  const HWND focus = ::GetFocus();
  // Each check runs only for the edit that holds the focus.
  if (focus != nullptr && focus == GetDlgItem(IDC_LAYOUT_WIDTH)->m_hWnd) OnKillfocusScaleX();
  if (focus != nullptr && focus == GetDlgItem(IDC_LAYOUT_HEIGHT)->m_hWnd) OnKillfocusScaleY();
  // A pending reload means the controls show older settings than the DevMode, so they are not
  // read.
  if (!ReloadPending()) GetAndSaveCurrentControlsValues();
  if (context_->userDefaultMode) SetUserDefaultDevMode(context_->printer, &DevMode().dmPublic);
  return CPropertyPage::OnApply();
}

void CLayoutPropertyPage::OnPaint() {
  CPaintDC dc(this);
  picture_.Paint(m_hWnd, &dc);
}

void CLayoutPropertyPage::OnButtonMore() {
  CAdvancedLayout dialog(this, context_);
  // Cancel leaves the settings untouched; on IDOK the dialog's settings are copied into the
  // DevMode and Apply is enabled.
  if (dialog.DoModal() != IDOK) return;
  CopyStoredForm(dialog.settings(), DevMode());
  ActivateApplyButton();
}

void CLayoutPropertyPage::OnBUTTONDefault() {
  DriverDevMode& devMode = DevMode();
  // The defaults: the default scale mode, 100 on both axes with zero precision and keep ratio off;
  // the controls then show them and Apply is enabled.
  devMode.ScaleMode = DefaultScaleMode();
  devMode.ScaleX = devMode.ScaleY = 100;
  devMode.ScaleXPrec = devMode.ScaleYPrec = 0;
  devMode.KeepRatio = 0;
  ShowScaleMode();
  ShowScaleIcon();
  ActivateApplyButton();
}

void CLayoutPropertyPage::ActivateApplyButton() {
  // Calls made before OnInitDialog finishes mark nothing modified.
  if (initialised_) SetModified();
}

void CLayoutPropertyPage::OnHelpButton() { ShowHelpTopic(m_hWnd, kPageHelpTopic, context_->helpPath); }

BOOL CLayoutPropertyPage::OnHelpInfo(HELPINFO* info) {
  // The same fixed rows serve F1 help and the context menu.
  ShowHelpInfoHelp(info, kHelpRows, kHelpRowCount, context_->helpPath);
  return CPropertyPage::OnHelpInfo(info);
}

void CLayoutPropertyPage::OnContextMenu(CWnd* window, CPoint) {
  // No window, or a click on the page itself, shows no help.
  if (window == nullptr || window->m_hWnd == m_hWnd) return;
  ShowContextMenuHelp(this, window, kHelpRows, kHelpRowCount, context_->helpPath);
}
