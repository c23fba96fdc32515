/*
 * Runs the colour management dialog over its own copy of the sheet's settings. On opening, it
 * copies the stored settings, sets the translated texts, and fills two printer option combos bound
 * to the copy's RGB input and rendering intent fields. A combo change writes into the copy at
 * once. Defaults only reselects the combos, and OK reads both combos again before closing. Help
 * for the three colour controls comes from one table of help rows and the context's help path.
 */
#include "sheet/enhance_colors_dialog.h"

#include <iterator>

#include "entry/help_display.h"
#include "settings/debug_trace.h"
#include "sheet/colour_dialogs_ids.h"
#include "sheet/dialog_texts.h"
#include "sheet/stored_form_copy.h"

namespace {

constexpr std::int32_t kTitleText = 10155;
constexpr std::int32_t kRgbInputKind = 16;
constexpr std::int32_t kRenderingIntentKind = 17;
constexpr std::int32_t kNoUnsetItem = 0;

constexpr DialogTextRow kTexts[] = {
    {IDC_RGB_INPUT_NAME, 10151},          {IDC_RENDERING_INTENT_NAME, 10152},
    {IDC_COLOUR_MANAGEMENT_GROUP, 10153}, {IDOK, 4001},
    {IDC_COLOUR_DEFAULT, 3074},           {IDCANCEL, 3100},
};

constexpr ControlHelpRow kHelpRows[] = {
    {IDC_COLOUR_MANAGEMENT_GROUP, u"M064193"},
    {IDC_RGB_INPUT, u"M064193"},
    {IDC_RENDERING_INTENT, u"M064193"},
};
constexpr int kHelpRowCount = static_cast<int>(std::size(kHelpRows));

}  // namespace

BEGIN_MESSAGE_MAP(CEnhanceColorsDialog, CDialog)
  ON_CBN_SELCHANGE(IDC_RGB_INPUT, &CEnhanceColorsDialog::OnRgbInputChange)
  ON_CBN_SELCHANGE(IDC_RENDERING_INTENT, &CEnhanceColorsDialog::OnRenderingIntentChange)
  ON_BN_CLICKED(IDC_COLOUR_DEFAULT, &CEnhanceColorsDialog::OnDefault)
  ON_WM_HELPINFO()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CEnhanceColorsDialog::CEnhanceColorsDialog(CWnd* parent) : CDialog(IDD_ENHANCED_COLOURS, parent) {}

void CEnhanceColorsDialog::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_RGB_INPUT, rgbInput_);
  DDX_Control(exchange, IDC_RENDERING_INTENT, renderingIntent_);
}

BOOL CEnhanceColorsDialog::OnInitDialog() {
  DebugTrace("----->CEnhanceColorsDialog::OnInitDialog call");
  // context_ must have been set through SetContext before DoModal, since it is dereferenced here
  // without a check.
  CopyStoredForm(*context_->devMode, settings_);
  // The base call runs DoDataExchange, which attaches the two combos; they must be attached before
  // InitializeWithId fills them.
  CDialog::OnInitDialog();
  SetDialogTexts(*this, *context_, settings_, kTitleText, kTexts);
  rgbInput_.InitializeWithId(context_, &settings_.RGBInputData, kNoUnsetItem, kRgbInputKind);
  renderingIntent_.InitializeWithId(context_, &settings_.RenderingIntent, kNoUnsetItem, kRenderingIntentKind);
  return TRUE;
}

void CEnhanceColorsDialog::OnRgbInputChange() { settings_.RGBInputData = rgbInput_.GetSelectedValue(); }

void CEnhanceColorsDialog::OnRenderingIntentChange() {
  settings_.RenderingIntent = renderingIntent_.GetSelectedValue();
}

void CEnhanceColorsDialog::OnDefault() {
  rgbInput_.SelectDefault();
  // Defaults only reselects the combos; OK reads both values back, so the copy follows them then.
  renderingIntent_.SelectDefault();
}

void CEnhanceColorsDialog::OnOK() {
  DebugTrace("----->CEnhanceColorsDialog::OnOK call");
  // Both are read again so that the copy holds the shown choices even when no selection-change
  // message came, as after Defaults.
  settings_.RGBInputData = rgbInput_.GetSelectedValue();
  settings_.RenderingIntent = renderingIntent_.GetSelectedValue();
  EndDialog(IDOK);
}

void CEnhanceColorsDialog::OnContextMenu(CWnd* window, CPoint) {
  ShowContextMenuHelp(this, window, kHelpRows, kHelpRowCount, context_->helpPath);
}

BOOL CEnhanceColorsDialog::OnHelpInfo(HELPINFO* info) {
  // Returns TRUE so the help request is treated as handled here.
  ShowHelpInfoHelp(info, kHelpRows, kHelpRowCount, context_->helpPath);
  return TRUE;
}
