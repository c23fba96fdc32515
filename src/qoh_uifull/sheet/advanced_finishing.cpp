/*
 * Shows and edits the binding strip, portrait folding and packet size for folding, working on
 * devMode, a copy of the sheet's settings taken in OnInitDialog. SetUpBindingStrip and SetUpPacket
 * read the printer description's limits and defaults in millimetres and set the enable state,
 * range labels and edit values; the radio and check handlers write devMode at once. The edits are
 * clamped when they lose focus. OnOkClicked runs those checks again, reads the radios and edits
 * back into devMode and ends with IDOK.
 */
#include "sheet/advanced_finishing.h"

#include <algorithm>
#include <iterator>

#include "entry/help_display.h"
#include "entry/measure_edits.h"
#include "settings/debug_trace.h"
#include "sheet/advanced_folding_ids.h"
#include "sheet/dialog_texts.h"

namespace {

constexpr std::int32_t kTitleText = 3179;
// FoldOption values that SetUpBindingStrip checks to lock or narrow the strip radios.
constexpr std::int32_t kFoldAndPunch = 6;
constexpr std::int32_t kFoldAndReinforce = 7;

// BindingEdge values.
constexpr std::int32_t kStripPrinterDefault = 0;
constexpr std::int32_t kStripValue = 1;
constexpr std::int32_t kStripNone = 2;

// Each row pairs a control with the text SetDialogTexts puts in it; the three unit controls share
// kUnitText.
constexpr DialogTextRow kTexts[] = {
    {IDC_FINISHING_STRIP_GROUP, 3180}, {IDC_FINISHING_STRIP_DEFAULT, 6208}, {IDC_FOLD_STRIP_UNIT, kUnitText},
    {IDC_FINISHING_STRIP_NONE, 6271},  {IDC_FINISHING_STRIP_VALUE, 6272},   {IDC_FINISHING_OK, 4001},
    {IDC_FINISHING_DEFAULT, 3074},     {IDC_FINISHING_CANCEL, 3100},        {IDC_FINISHING_PACKET_SIZE, 3181},
    {IDC_FOLD_WIDTH_LABEL, 3182},      {IDC_FOLD_LENGTH_LABEL, 3183},       {IDC_FINISHING_PORTRAIT_FOLD, 3158},
    {IDC_FOLD_WIDTH_UNIT, kUnitText},  {IDC_FOLD_LENGTH_UNIT, kUnitText},
};

// Several controls share one help key, so the three strip radios and the strip edit open the same
// topic.
constexpr ControlHelpRow kHelpRows[] = {
    {IDC_FINISHING_STRIP_DEFAULT, u"M026416"}, {IDC_FINISHING_STRIP_NONE, u"M026416"},
    {IDC_FINISHING_STRIP_VALUE, u"M026416"},   {IDC_FOLD_STRIP_WIDTH, u"M026416"},
    {IDC_FINISHING_DEFAULT, u"M028595"},       {IDC_FINISHING_PACKET_SIZE, u"M026417"},
    {IDC_FOLD_PACKET_WIDTH, u"M026417"},       {IDC_FOLD_PACKET_LENGTH, u"M026417"},
    {IDC_FINISHING_PORTRAIT_FOLD, u"M026409"},
};
constexpr int kHelpRowCount = static_cast<int>(std::size(kHelpRows));

// Counts decimal digits by dividing by ten: 0 and 9 give 1, 10 gives 2, 250 gives 3; a negative
// value gives 1 because the loop never runs.
int DecimalDigits(std::int32_t value) {
  int digits = 1;
  for (; value >= 10; value /= 10) ++digits;
  return digits;
}

}  // namespace

// OK and Cancel use the dialog's own button ids, not IDOK and IDCANCEL. Only the strip edit is
// checked while typing; the packet edits are checked only when they lose focus.
BEGIN_MESSAGE_MAP(CAdvancedFinishing, CDialog)
  ON_BN_CLICKED(IDC_FINISHING_STRIP_DEFAULT, &CAdvancedFinishing::OnStripDefault)
  ON_BN_CLICKED(IDC_FINISHING_STRIP_NONE, &CAdvancedFinishing::OnStripNone)
  ON_BN_CLICKED(IDC_FINISHING_STRIP_VALUE, &CAdvancedFinishing::OnStripValue)
  ON_BN_CLICKED(IDC_FINISHING_PORTRAIT_FOLD, &CAdvancedFinishing::OnPortraitFold)
  ON_BN_CLICKED(IDC_FINISHING_PACKET_SIZE, &CAdvancedFinishing::OnPacketSize)
  ON_BN_CLICKED(IDC_FINISHING_DEFAULT, &CAdvancedFinishing::OnDefault)
  ON_BN_CLICKED(IDC_FINISHING_OK, &CAdvancedFinishing::OnOkClicked)
  ON_BN_CLICKED(IDC_FINISHING_CANCEL, &CAdvancedFinishing::OnCancelClicked)
  ON_EN_CHANGE(IDC_FOLD_STRIP_WIDTH, &CAdvancedFinishing::OnStripChange)
  ON_EN_KILLFOCUS(IDC_FOLD_STRIP_WIDTH, &CAdvancedFinishing::OnStripKillFocus)
  ON_EN_KILLFOCUS(IDC_FOLD_PACKET_WIDTH, &CAdvancedFinishing::OnWidthKillFocus)
  ON_EN_KILLFOCUS(IDC_FOLD_PACKET_LENGTH, &CAdvancedFinishing::OnLengthKillFocus)
  ON_WM_CONTEXTMENU()
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

CAdvancedFinishing::CAdvancedFinishing(CWnd* parent) : CDialog(IDD_ADVANCED_FINISHING, parent) {}

// Binds the three buttons to members; OnOkClicked reads defaultRadio_ to pick the strip mode.
void CAdvancedFinishing::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_FINISHING_STRIP_DEFAULT, defaultRadio_);
  DDX_Control(exchange, IDC_FINISHING_PACKET_SIZE, packetBox_);
  DDX_Control(exchange, IDC_FINISHING_PORTRAIT_FOLD, portraitBox_);
}

// The base class runs first so the DDX members are attached before SetCheck is called on them. The
// packet edits get the stored values before SetUpPacket, whose focus-loss checks then clamp them
// or replace unreadable text.
BOOL CAdvancedFinishing::OnInitDialog() {
  DebugTrace("----->CAdvancedFinishing::OnInitDialog call");
  CDialog::OnInitDialog();
  // context and its devMode must be set before DoModal; every handler after this point works on
  // the copy.
  devMode = *context->devMode;
  SetDialogTexts(*this, *context, devMode, kTitleText, kTexts);
  SetUpBindingStrip();
  portraitBox_.SetCheck(devMode.PortraitFold != 0 ? BST_CHECKED : BST_UNCHECKED);
  packetBox_.SetCheck(devMode.FoldPackSize != 0 ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemInt(IDC_FOLD_PACKET_LENGTH, static_cast<UINT>(devMode.LPack), TRUE);
  SetDlgItemInt(IDC_FOLD_PACKET_WIDTH, static_cast<UINT>(devMode.WPack), TRUE);
  SetUpPacket();
  return TRUE;
}

// Takes the fold or punch strip limits by useFoldLimits. It checks the radio that matches
// BindingEdge and calls its handler. A BindingEdge other than 0, 1 or 2 leaves all three radios
// unchecked, but OnStripDefault still sets it to 0.
void CAdvancedFinishing::SetUpBindingStrip() {
  const PrinterDescription& d = Description();
  stripRange_ = useFoldLimits ? RangeFromMillimetres(d.MinFoldBEdg, d.MaxFoldBEdg)
                              : RangeFromMillimetres(d.MinPunchBEdg, d.MaxPunchBEdg);
  stripDefault_ = FromMillimetres(useFoldLimits ? d.DefFoldBEdg : d.DefPunchBEdg);

  CheckDlgButton(IDC_FINISHING_STRIP_VALUE, devMode.BindingEdge == kStripValue ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_FINISHING_STRIP_NONE, devMode.BindingEdge == kStripNone ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_FINISHING_STRIP_DEFAULT,
                 devMode.BindingEdge == kStripPrinterDefault ? BST_CHECKED : BST_UNCHECKED);
  if (devMode.BindingEdge == kStripValue) {
    OnStripValue();
  } else if (devMode.BindingEdge == kStripNone) {
    OnStripNone();
  } else {
    OnStripDefault();
  }

  // Reinforced folds take the printer's strip.
  if (devMode.FoldOption == kFoldAndReinforce) {
    // Clearing the value makes a later OnStripValue show the printer default. The radios are
    // disabled after the default one is checked, so this mode cannot be changed.
    devMode.BindingEdgeValue = kNotSet;
    CheckRadioButton(IDC_FINISHING_STRIP_DEFAULT, IDC_FINISHING_STRIP_VALUE, IDC_FINISHING_STRIP_DEFAULT);
    OnStripDefault();
    for (const int id : {IDC_FINISHING_STRIP_DEFAULT, IDC_FINISHING_STRIP_NONE, IDC_FINISHING_STRIP_VALUE}) {
      GetDlgItem(id)->EnableWindow(FALSE);
    }
  }
  // Punched folds need a strip.
  if (devMode.FoldOption == kFoldAndPunch) {
    // A stored width of 0 under punching switches the radios to the default one.
    // devMode.BindingEdge is not changed here; OnOkClicked takes the mode from the radios.
    if (devMode.BindingEdgeValue == 0) {
      CheckRadioButton(IDC_FINISHING_STRIP_DEFAULT, IDC_FINISHING_STRIP_VALUE, IDC_FINISHING_STRIP_DEFAULT);
      devMode.BindingEdgeValue = kNotSet;
    }
    GetDlgItem(IDC_FINISHING_STRIP_NONE)->EnableWindow(FALSE);
  }
}

// The edit keeps its text while disabled, so switching back to a width shows a value again.
void CAdvancedFinishing::OnStripDefault() {
  GetDlgItem(IDC_FOLD_STRIP_WIDTH)->EnableWindow(FALSE);
  GetDlgItem(IDC_FOLD_STRIP_RANGE)->ShowWindow(SW_HIDE);
  devMode.BindingEdge = kStripPrinterDefault;
}

void CAdvancedFinishing::OnStripNone() {
  GetDlgItem(IDC_FOLD_STRIP_WIDTH)->EnableWindow(FALSE);
  GetDlgItem(IDC_FOLD_STRIP_RANGE)->ShowWindow(SW_HIDE);
  devMode.BindingEdge = kStripNone;
}

// Enables the width edit and shows its range. A stored value of 0 or kNotSet is replaced by the
// printer default in the current unit; any other value is clamped to stripRange_.
void CAdvancedFinishing::OnStripValue() {
  GetDlgItem(IDC_FOLD_STRIP_WIDTH)->EnableWindow(TRUE);
  CWnd* range = GetDlgItem(IDC_FOLD_STRIP_RANGE);
  range->ShowWindow(SW_SHOW);
  std::uint32_t width = static_cast<std::uint32_t>(devMode.BindingEdgeValue);
  if (devMode.BindingEdgeValue == 0 || devMode.BindingEdgeValue == kNotSet) {
    width = static_cast<std::uint32_t>(stripDefault_.In(devMode.UnitsMM));
  } else {
    ClampUnsigned(width, stripRange_, devMode.UnitsMM);
  }
  SetDlgItemInt(IDC_FOLD_STRIP_WIDTH, width, TRUE);
  range->SetWindowText(RangeText(stripRange_, devMode.UnitsMM));
  devMode.BindingEdge = kStripValue;
}

// Range labels are filled only when a packet size is on, and shown only then. The two focus-loss
// checks run even while the edits are disabled, so text that is not a number becomes the default.
void CAdvancedFinishing::SetUpPacket() {
  const PrinterDescription& d = Description();
  widthRange_ = RangeFromMillimetres(d.MinPacW, d.MaxPacW);
  widthDefault_ = FromMillimetres(d.DefPacW);
  lengthRange_ = RangeFromMillimetres(d.MinPacL, d.MaxPackL);
  lengthDefault_ = FromMillimetres(d.DefPackL);
  const bool sized = devMode.FoldPackSize != 0;
  if (sized) {
    SetDlgItemText(IDC_FOLD_WIDTH_RANGE, RangeText(widthRange_, devMode.UnitsMM));
    SetDlgItemText(IDC_FOLD_LENGTH_RANGE, RangeText(lengthRange_, devMode.UnitsMM));
  }
  for (const int id : {IDC_FOLD_WIDTH_RANGE, IDC_FOLD_LENGTH_RANGE}) {
    GetDlgItem(id)->ShowWindow(sized ? SW_SHOW : SW_HIDE);
  }
  for (const int id : {IDC_FOLD_PACKET_WIDTH, IDC_FOLD_PACKET_LENGTH}) GetDlgItem(id)->EnableWindow(sized);
  OnLengthKillFocus();
  OnWidthKillFocus();
}

// Reads the edit as a signed number. When the text is not a number (for example an empty edit), it
// uses the fallback in the current unit; otherwise it clamps the value with ClampSigned and logs
// the trace when that returns false. The value is always written back, so text such as "007"
// becomes "7".
void CAdvancedFinishing::CheckPacketEdit(int editId, const UnitRange& range, const UnitValue& fallback,
                                         const char* trace) {
  BOOL number = FALSE;
  auto value = static_cast<std::int32_t>(GetDlgItemInt(editId, &number, TRUE));
  if (!number) {
    value = fallback.In(devMode.UnitsMM);
  } else if (!ClampSigned(value, range, devMode.UnitsMM)) {
    DebugTrace("%s", trace);
  }
  SetDlgItemInt(editId, static_cast<UINT>(value), TRUE);
}

// Same check as CheckPacketEdit for the strip edit, without a trace; ClampSigned's result is
// ignored.
void CAdvancedFinishing::OnStripKillFocus() {
  BOOL number = FALSE;
  auto value = static_cast<std::int32_t>(GetDlgItemInt(IDC_FOLD_STRIP_WIDTH, &number, TRUE));
  if (number) {
    ClampSigned(value, stripRange_, devMode.UnitsMM);
  } else {
    value = stripDefault_.In(devMode.UnitsMM);
  }
  SetDlgItemInt(IDC_FOLD_STRIP_WIDTH, static_cast<UINT>(value), TRUE);
}

void CAdvancedFinishing::OnLengthKillFocus() {
  CheckPacketEdit(IDC_FOLD_PACKET_LENGTH, lengthRange_, lengthDefault_, "Value Length Modified");
}

void CAdvancedFinishing::OnWidthKillFocus() {
  CheckPacketEdit(IDC_FOLD_PACKET_WIDTH, widthRange_, widthDefault_, "Value Width Modified");
}

void CAdvancedFinishing::OnStripChange() {
  // The allowed length is the digit count of the larger maximum in either unit: maxima of 25 and
  // 250 give 3.
  const int digits = DecimalDigits(std::max(stripRange_.max.inch, stripRange_.max.mm));
  ValidateMeasureEditSigned(m_hWnd, IDC_FOLD_STRIP_WIDTH, devMode.UnitsMM, digits, stripRange_.min.inch,
                            stripRange_.max.inch, stripRange_.min.mm, stripRange_.max.mm, stripDefault_.mm,
                            stripDefault_.inch, 0);
}

// Written at once, so OnOkClicked does not need to read this box.
void CAdvancedFinishing::OnPortraitFold() { devMode.PortraitFold = portraitBox_.GetCheck() == BST_CHECKED ? 1 : 0; }

void CAdvancedFinishing::OnPacketSize() {
  devMode.FoldPackSize = packetBox_.GetCheck() == BST_CHECKED ? 1 : 0;
  // Sets the edits' enable state and range labels again to match the box.
  SetUpPacket();
}

// Setting BindingEdgeValue to kNotSet before SetUpBindingStrip makes a width mode show the printer
// default; the fold option locks are applied again. The packet edits get the defaults before
// SetUpPacket, so its checks keep them.
void CAdvancedFinishing::OnDefault() {
  const PrinterDescription& d = Description();
  devMode.BindingEdgeValue = kNotSet;
  devMode.BindingEdge = d.DefRadioBEdg;
  SetUpBindingStrip();
  portraitBox_.SetCheck(BST_UNCHECKED);
  devMode.PortraitFold = 0;
  packetBox_.SetCheck(d.FoldPacAv != 0 ? BST_CHECKED : BST_UNCHECKED);
  devMode.FoldPackSize = d.FoldPacAv != 0 ? 1 : 0;
  SetDlgItemInt(IDC_FOLD_PACKET_LENGTH, static_cast<UINT>(lengthDefault_.In(devMode.UnitsMM)), TRUE);
  SetDlgItemInt(IDC_FOLD_PACKET_WIDTH, static_cast<UINT>(widthDefault_.In(devMode.UnitsMM)), TRUE);
  SetUpPacket();
}

// A value confirmed with Enter is checked like one left with the mouse.
void CAdvancedFinishing::OnOkClicked() {
  // The checks run first, so the values read below are already clamped or replaced by defaults.
  OnStripKillFocus();
  OnWidthKillFocus();
  OnLengthKillFocus();
  // The radios, not devMode.BindingEdge, decide the mode: "none" stores width 0 and the default
  // stores kNotSet.
  if (defaultRadio_.GetCheck() == BST_CHECKED) {
    devMode.BindingEdge = kStripPrinterDefault;
    devMode.BindingEdgeValue = kNotSet;
  } else if (IsDlgButtonChecked(IDC_FINISHING_STRIP_NONE) == BST_CHECKED) {
    devMode.BindingEdge = kStripNone;
    devMode.BindingEdgeValue = 0;
  } else {
    devMode.BindingEdge = kStripValue;
    devMode.BindingEdgeValue = static_cast<std::int32_t>(GetDlgItemInt(IDC_FOLD_STRIP_WIDTH, nullptr, TRUE));
  }
  // Packet values are stored even when the packet box is unchecked.
  devMode.WPack = static_cast<std::int32_t>(GetDlgItemInt(IDC_FOLD_PACKET_WIDTH, nullptr, TRUE));
  devMode.LPack = static_cast<std::int32_t>(GetDlgItemInt(IDC_FOLD_PACKET_LENGTH, nullptr, TRUE));
  // Ends directly, without CDialog::OnOK, so no UpdateData runs.
  EndDialog(IDOK);
}

void CAdvancedFinishing::OnCancelClicked() { CDialog::OnCancel(); }

BOOL CAdvancedFinishing::OnHelpInfo(HELPINFO* info) {
  ShowHelpInfoHelp(info, kHelpRows, kHelpRowCount, context->helpPath);
  // Returning TRUE marks the help request as handled.
  return TRUE;
}

void CAdvancedFinishing::OnContextMenu(CWnd* window, CPoint) {
  ShowContextMenuHelp(this, window, kHelpRows, kHelpRowCount, context->helpPath);
}
