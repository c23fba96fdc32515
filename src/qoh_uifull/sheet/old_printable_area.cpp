/*
 * Runs the printable-area dialog on its own devMode copy, taken in OnInitDialog, so edits reach
 * the sheet only through the opener. The printer's margins are read from the description when the
 * dialog opens and scaled to micrometres. OnOK either writes them into the copy or zeroes them,
 * depending on the correction box. The correction box and the Default button change UseMargins and
 * refresh the margin icon. The inked/full choice is stored only while its buttons are enabled.
 * kTexts gives every control its text, and kHelpRows maps controls to help topics for F1 and the
 * context menu.
 */
#include "sheet/old_printable_area.h"

#include <iterator>

#include "entry/help_display.h"
#include "settings/debug_trace.h"
#include "sheet/dialog_texts.h"
#include "sheet/printable_area_ids.h"

namespace {

constexpr std::int32_t kTitleText = 3197;

// Pairs each control with the id of its translated text.
constexpr DialogTextRow kTexts[] = {
    {IDC_OLD_AREA_CORRECTION, 3196}, {IDCANCEL, 3100},         {IDOK, 4001},
    {IDC_OLD_AREA_GROUP, 3197},      {IDC_OLD_AREA_INKED, 3213}, {IDC_OLD_AREA_FULL, 3214},
    {IDC_OLD_AREA_DEFAULT, 3074},
};

// "Inked area" and "Full size" share one help topic.
constexpr ControlHelpRow kHelpRows[] = {
    {IDC_OLD_AREA_DEFAULT, u"M028595"},
    {IDC_OLD_AREA_CORRECTION, u"M052190"},
    {IDC_OLD_AREA_INKED, u"M052189"},
    {IDC_OLD_AREA_FULL, u"M052189"},
};
constexpr int kHelpRowCount = static_cast<int>(std::size(kHelpRows));

// Example: a description margin of 5 becomes 5000 in the DEVMODE.
constexpr std::int32_t kMicrometresPerMillimetre = 1000;

}  // namespace

BEGIN_MESSAGE_MAP(COldPrintableArea, CDialog)
  ON_WM_HELPINFO()
  ON_WM_CONTEXTMENU()
  ON_BN_CLICKED(IDC_OLD_AREA_DEFAULT, &COldPrintableArea::OnDefault)
  ON_BN_CLICKED(IDC_OLD_AREA_CORRECTION, &COldPrintableArea::OnCorrectionClicked)
END_MESSAGE_MAP()

COldPrintableArea::COldPrintableArea(CWnd* parent) : CDialog(IDD_OLD_PRINTABLE_AREA, parent) {}

void COldPrintableArea::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_OLD_AREA_MARGIN_ICON, marginIcon_);
  DDX_Control(exchange, IDC_OLD_AREA_CORRECTION, correctionBox_);
}

BOOL COldPrintableArea::OnInitDialog() {
  DebugTrace("----->COldPrintableArea::OnInitDialog call");
  CDialog::OnInitDialog();
  const PrinterDescription& d = *context->description;
  // Kept in top, left, right, bottom order, which OnOK's indexes follow.
  printerMargins_ = {d.TMar * kMicrometresPerMillimetre, d.LMar * kMicrometresPerMillimetre,
                     d.RMar * kMicrometresPerMillimetre, d.BMar * kMicrometresPerMillimetre};
  devMode = *context->devMode;
  SetDialogTexts(*this, *context, devMode, kTitleText, kTexts);

  // When the description offers the choice, InkedArea 0 checks "Inked area" and any other value
  // checks "Full size". Otherwise both buttons are disabled and their icon hidden, so OnOK leaves
  // InkedArea unchanged.
  if (d.InkedArea != 0) {
    CheckDlgButton(devMode.InkedArea == 0 ? IDC_OLD_AREA_INKED : IDC_OLD_AREA_FULL, BST_CHECKED);
  } else {
    GetDlgItem(IDC_OLD_AREA_INKED)->EnableWindow(FALSE);
    GetDlgItem(IDC_OLD_AREA_FULL)->EnableWindow(FALSE);
    GetDlgItem(IDC_OLD_AREA_CHOICE_ICON)->ShowWindow(SW_HIDE);
  }
  // Only UseMargins 1 checks the box.
  correctionBox_.SetCheck(devMode.UseMargins == 1 ? BST_CHECKED : BST_UNCHECKED);
  ShowMarginIcon();
  SendMessage(WM_SETICON, ICON_BIG,
              reinterpret_cast<LPARAM>(LoadIconW(context->moduleInstance, MAKEINTRESOURCEW(IDI_OLD_AREA_DIALOG))));
  // A stamp needs the whole sheet.
  if (devMode.StampExist != 0) {
    GetDlgItem(IDC_OLD_AREA_INKED)->EnableWindow(FALSE);
    GetDlgItem(IDC_OLD_AREA_FULL)->EnableWindow(FALSE);
  }
  return TRUE;
}

void COldPrintableArea::ShowMarginIcon() {
  int iconId = 0;
  // Values other than 0 and 1 show no icon.
  if (devMode.UseMargins == 0) iconId = IDI_OLD_AREA_MARGINS_OFF;
  if (devMode.UseMargins == 1) iconId = IDI_OLD_AREA_MARGINS_ON;
  marginIcon_.SetIcon(iconId ? LoadIconW(context->moduleInstance, MAKEINTRESOURCEW(iconId)) : nullptr);
}

void COldPrintableArea::OnCorrectionClicked() {
  devMode.UseMargins = correctionBox_.GetCheck() == BST_CHECKED ? 1 : 0;
  ShowMarginIcon();
}

void COldPrintableArea::OnDefault() {
  // Restores the description's MarAvail; the box is checked only when that value is 1.
  devMode.UseMargins = context->description->MarAvail;
  correctionBox_.SetCheck(devMode.UseMargins == 1 ? BST_CHECKED : BST_UNCHECKED);
  ShowMarginIcon();
}

void COldPrintableArea::OnOK() {
  // Read from the box again, so the stored value follows what is shown.
  devMode.UseMargins = correctionBox_.GetCheck() == BST_CHECKED ? 1 : 0;
  const bool considered = devMode.UseMargins != 0;
  // With correction off, all four margins are zeroed rather than kept.
  devMode.TMar = considered ? printerMargins_[0] : 0;
  devMode.LMar = considered ? printerMargins_[1] : 0;
  devMode.RMar = considered ? printerMargins_[2] : 0;
  devMode.BMar = considered ? printerMargins_[3] : 0;
  // The choice counts only while it can be made.
  if (GetDlgItem(IDC_OLD_AREA_INKED)->IsWindowEnabled()) {
    if (IsDlgButtonChecked(IDC_OLD_AREA_INKED) == BST_CHECKED) devMode.InkedArea = 0;
    if (IsDlgButtonChecked(IDC_OLD_AREA_FULL) == BST_CHECKED) devMode.InkedArea = 1;
  }
  EndDialog(IDOK);
}

BOOL COldPrintableArea::OnHelpInfo(HELPINFO* info) {
  ShowHelpInfoHelp(info, kHelpRows, kHelpRowCount, context->helpPath);
  // Shows the control's help topic, then still hands the message to the base class.
  return CDialog::OnHelpInfo(info);
}

void COldPrintableArea::OnContextMenu(CWnd* window, CPoint) {
  ShowContextMenuHelp(this, window, kHelpRows, kHelpRowCount, context->helpPath);
}
