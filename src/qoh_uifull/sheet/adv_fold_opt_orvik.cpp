/*
 * Edits a DEVMODE's folding options: the fold preference, a binding edge strip width and position
 * that only the binding edge choice enables, and a default or custom packet whose orientation,
 * width and length only the custom choice enables. Limits come from the printer description in
 * millimetres and are converted into the DEVMODE's unit. Edits are checked as they change and
 * again when focus leaves; OK runs the leaving checks, then copies the chosen settings into
 * devMode. context must be set before the dialog opens, since OnInitDialog reads it.
 */
#include "sheet/adv_fold_opt_orvik.h"

#include <iterator>

#include "entry/help_display.h"
#include "entry/measure_edits.h"
#include "entry/measure_texts.h"
#include "settings/debug_trace.h"
#include "sheet/advanced_folding_ids.h"
#include "sheet/dialog_texts.h"
#include "sheet/unit_limits.h"

namespace {

// Text numbers of the caption and of the two lists' entries.
constexpr std::int32_t kTitleText = 3179;
constexpr std::int32_t kTopText = 3006;
constexpr std::int32_t kLeftText = 3008;
constexpr std::int32_t kPortraitText = 6192;
constexpr std::int32_t kLandscapeText = 6193;

// FoldPref values.
constexpr std::int32_t kCompactFold = 0;
constexpr std::int32_t kBackPanelCovered = 1;
constexpr std::int32_t kWithBindingEdge = 2;
// The FoldPack value of a custom packet; any other value checks the default packet here.
constexpr std::int32_t kCustomPacket = 1;

// Every control's text; the three unit labels share kUnitText.
constexpr DialogTextRow kTexts[] = {
    {IDC_ORVIK_COMPACT, 6433},         {IDC_ORVIK_BACKPANEL, 6434},        {IDC_ORVIK_BINDING_EDGE, 6435},
    {IDC_ORVIK_POSITION_LABEL, 6430},  {IDC_ORVIK_PACKET_GROUP, 6427},     {IDC_ORVIK_PACKET_DEFAULT, 6208},
    {IDC_ORVIK_PACKET_CUSTOM, 6428},   {IDC_ORVIK_ORIENTATION_LABEL, 6436}, {IDC_FOLD_STRIP_UNIT, kUnitText},
    {IDC_FOLD_WIDTH_UNIT, kUnitText},  {IDC_FOLD_LENGTH_UNIT, kUnitText},  {IDC_FOLD_WIDTH_LABEL, 3098},
    {IDC_FOLD_LENGTH_LABEL, 3099},     {IDC_ORVIK_DEFAULT, 3074},          {IDOK, 4001},
    {IDCANCEL, 3100},
};

constexpr ControlHelpRow kHelpRows[] = {
    {IDC_ORVIK_COMPACT, u""},           {IDC_ORVIK_BACKPANEL, u""},         {IDC_ORVIK_BINDING_EDGE, u""},
    {IDC_ORVIK_POSITION_LABEL, u""},    {IDC_ORVIK_POSITION, u""},          {IDC_ORVIK_PACKET_CUSTOM, u""},
    {IDC_ORVIK_ORIENTATION_LABEL, u""}, {IDC_ORVIK_ORIENTATION, u""},       {IDC_ORVIK_VALUE_LABEL, u"M026416"},
    {IDC_ORVIK_PACKET_DEFAULT, u"M026416"}, {IDC_FOLD_WIDTH_LABEL, u"M026417"}, {IDC_FOLD_PACKET_WIDTH, u"M026417"},
    {IDC_FOLD_WIDTH_UNIT, u"M026417"},  {IDC_FOLD_LENGTH_LABEL, u"M026417"}, {IDC_FOLD_PACKET_LENGTH, u"M026417"},
    {IDC_FOLD_LENGTH_UNIT, u"M026417"},
};
constexpr int kHelpRowCount = static_cast<int>(std::size(kHelpRows));

}  // namespace

BEGIN_MESSAGE_MAP(CAdvFoldOptOrvik, CDialog)
  ON_BN_CLICKED(IDC_ORVIK_DEFAULT, &CAdvFoldOptOrvik::OnDefault)
  ON_BN_CLICKED(IDC_ORVIK_COMPACT, &CAdvFoldOptOrvik::OnPreferenceClicked)
  ON_BN_CLICKED(IDC_ORVIK_BACKPANEL, &CAdvFoldOptOrvik::OnPreferenceClicked)
  ON_BN_CLICKED(IDC_ORVIK_BINDING_EDGE, &CAdvFoldOptOrvik::OnPreferenceClicked)
  ON_BN_CLICKED(IDC_ORVIK_PACKET_DEFAULT, &CAdvFoldOptOrvik::OnPacketClicked)
  ON_BN_CLICKED(IDC_ORVIK_PACKET_CUSTOM, &CAdvFoldOptOrvik::OnPacketClicked)
  ON_EN_KILLFOCUS(IDC_FOLD_STRIP_WIDTH, &CAdvFoldOptOrvik::OnStripKillFocus)
  ON_EN_KILLFOCUS(IDC_FOLD_PACKET_WIDTH, &CAdvFoldOptOrvik::OnWidthKillFocus)
  ON_EN_KILLFOCUS(IDC_FOLD_PACKET_LENGTH, &CAdvFoldOptOrvik::OnLengthKillFocus)
  ON_EN_CHANGE(IDC_FOLD_STRIP_WIDTH, &CAdvFoldOptOrvik::OnStripChange)
  ON_EN_CHANGE(IDC_FOLD_PACKET_WIDTH, &CAdvFoldOptOrvik::OnWidthChange)
  ON_EN_CHANGE(IDC_FOLD_PACKET_LENGTH, &CAdvFoldOptOrvik::OnLengthChange)
  ON_WM_CONTEXTMENU()
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

CAdvFoldOptOrvik::CAdvFoldOptOrvik(CWnd* parent) : CDialog(IDD_ADV_FOLD_OPT_ORVIK, parent) {}

// Only the two lists are exchanged; every other control is read and written directly.
void CAdvFoldOptOrvik::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_ORVIK_POSITION, positionList_);
  DDX_Control(exchange, IDC_ORVIK_ORIENTATION, orientationList_);
}

BOOL CAdvFoldOptOrvik::OnInitDialog() {
  DebugTrace("----->CAdvFoldOptOrvik::OnInitDialog call");
  CDialog::OnInitDialog();
  devMode = *context->devMode;
  SetDialogTexts(*this, *context, devMode, kTitleText, kTexts);
  const PrinterDescription& d = *context->description;
  const std::int32_t unit = devMode.UnitsMM;
  // Converts a description's millimetre limit into the DEVMODE's unit; minimum, maximum and
  // fallback all take the same conversion.
  const auto limits = [unit](std::int32_t min, std::int32_t max, std::int32_t fallback) {
    return Limits{FromMillimetres(min).In(unit), FromMillimetres(max).In(unit), FromMillimetres(fallback).In(unit)};
  };
  strip_ = limits(d.MinFoldBEdg, d.MaxFoldBEdg, d.DefFoldBEdg);
  width_ = limits(d.MinPacW, d.MaxPacW, d.DefPacW);
  length_ = limits(d.MinPacL, d.MaxPackL, d.DefPackL);

  // FoldPref 1 checks back panel, 2 binding edge, and any other value compact.
  int preference = IDC_ORVIK_COMPACT;
  if (devMode.FoldPref == kBackPanelCovered) preference = IDC_ORVIK_BACKPANEL;
  if (devMode.FoldPref == kWithBindingEdge) preference = IDC_ORVIK_BINDING_EDGE;
  CheckDlgButton(preference, BST_CHECKED);
  // The stored strip width shows as it is, unlike the packet sizes, which ShowPacketValue checks
  // against their range.
  SetDlgItemInt(IDC_FOLD_STRIP_WIDTH, static_cast<UINT>(devMode.BindingEdgeValue), FALSE);
  CString range;
  FormatRangeText(range, static_cast<std::uint32_t>(strip_.min), static_cast<std::uint32_t>(strip_.max));
  SetDlgItemText(IDC_FOLD_STRIP_RANGE, range);
  FillList(positionList_, {kTopText, kLeftText}, devMode.FoldPos);
  // Called after the preference button is checked, as it reads the buttons' states; EnablePacket
  // likewise follows the packet buttons.
  EnableBindingEdge();
  CheckDlgButton(devMode.FoldPack == kCustomPacket ? IDC_ORVIK_PACKET_CUSTOM : IDC_ORVIK_PACKET_DEFAULT, BST_CHECKED);
  FillList(orientationList_, {kPortraitText, kLandscapeText}, devMode.FoldOrien);
  ShowPacketValue(IDC_FOLD_PACKET_WIDTH, IDC_FOLD_WIDTH_RANGE, devMode.WPack, width_);
  ShowPacketValue(IDC_FOLD_PACKET_LENGTH, IDC_FOLD_LENGTH_RANGE, devMode.LPack, length_);
  EnablePacket();
  return TRUE;
}

// Entries are added in order, so each entry's index is its place in textIds and the stored value
// selects by index; an index outside the list leaves no selection.
void CAdvFoldOptOrvik::FillList(CComboBox& list, std::initializer_list<std::int32_t> textIds,
                                std::int32_t selected) {
  for (const std::int32_t id : textIds) list.AddString(SheetText(*context, devMode, id));
  list.SetCurSel(selected);
}

// A stored size outside its range shows as the default; the settings keep it until a custom packet is
// confirmed.
void CAdvFoldOptOrvik::ShowPacketValue(int editId, int rangeId, std::int32_t stored, const Limits& limits) {
  // Example: width limits of 100 to 300 with fallback 210 and a stored 50 show 210.
  SetDlgItemInt(editId, static_cast<UINT>(limits.Holds(stored) ? stored : limits.fallback), FALSE);
  CString range;
  FormatRangeText(range, static_cast<std::uint32_t>(limits.min), static_cast<std::uint32_t>(limits.max));
  SetDlgItemText(rangeId, range);
}

void CAdvFoldOptOrvik::EnableBindingEdge() {
  const bool withEdge = IsDlgButtonChecked(IDC_ORVIK_BINDING_EDGE) == BST_CHECKED;
  // With no preference button checked, the controls keep their state.
  if (!withEdge && IsDlgButtonChecked(IDC_ORVIK_COMPACT) != BST_CHECKED &&
      IsDlgButtonChecked(IDC_ORVIK_BACKPANEL) != BST_CHECKED) {
    return;
  }
  for (const int id : {IDC_FOLD_STRIP_WIDTH, IDC_FOLD_STRIP_UNIT, IDC_ORVIK_POSITION}) {
    GetDlgItem(id)->EnableWindow(withEdge);
  }
  // The range hint is hidden rather than disabled.
  GetDlgItem(IDC_FOLD_STRIP_RANGE)->ShowWindow(withEdge ? SW_SHOW : SW_HIDE);
}

void CAdvFoldOptOrvik::EnablePacket() {
  const bool custom = IsDlgButtonChecked(IDC_ORVIK_PACKET_CUSTOM) == BST_CHECKED;
  // The orientation list, both size edits and their units follow the custom button; the range
  // hints show only for custom.
  for (const int id : {IDC_ORVIK_ORIENTATION, IDC_FOLD_PACKET_WIDTH, IDC_FOLD_WIDTH_UNIT, IDC_FOLD_PACKET_LENGTH,
                       IDC_FOLD_LENGTH_UNIT}) {
    GetDlgItem(id)->EnableWindow(custom);
  }
  for (const int id : {IDC_FOLD_WIDTH_RANGE, IDC_FOLD_LENGTH_RANGE}) {
    GetDlgItem(id)->ShowWindow(custom ? SW_SHOW : SW_HIDE);
  }
}

void CAdvFoldOptOrvik::OnPreferenceClicked() { EnableBindingEdge(); }
void CAdvFoldOptOrvik::OnPacketClicked() { EnablePacket(); }

void CAdvFoldOptOrvik::ValidateTyping(int editId, const Limits& limits) {
  // Checks the edit on every change against the same limits CheckOnLeaving uses.
  ValidateMeasureEditDecimal(m_hWnd, editId, limits.min, static_cast<UINT>(limits.max), limits.fallback);
}

void CAdvFoldOptOrvik::OnStripChange() { ValidateTyping(IDC_FOLD_STRIP_WIDTH, strip_); }
void CAdvFoldOptOrvik::OnWidthChange() { ValidateTyping(IDC_FOLD_PACKET_WIDTH, width_); }
void CAdvFoldOptOrvik::OnLengthChange() { ValidateTyping(IDC_FOLD_PACKET_LENGTH, length_); }

void CAdvFoldOptOrvik::CheckOnLeaving(int editId, const Limits& limits) {
  BOOL number = FALSE;
  // A text that is no unsigned number, or a number Holds rejects, is replaced by the fallback:
  // leaving "abc" in the width edit shows the width's fallback.
  const UINT value = GetDlgItemInt(editId, &number, FALSE);
  if (!number || !limits.Holds(static_cast<std::int32_t>(value))) {
    SetDlgItemInt(editId, static_cast<UINT>(limits.fallback), FALSE);
  }
}

void CAdvFoldOptOrvik::OnStripKillFocus() { CheckOnLeaving(IDC_FOLD_STRIP_WIDTH, strip_); }
void CAdvFoldOptOrvik::OnWidthKillFocus() { CheckOnLeaving(IDC_FOLD_PACKET_WIDTH, width_); }
void CAdvFoldOptOrvik::OnLengthKillFocus() { CheckOnLeaving(IDC_FOLD_PACKET_LENGTH, length_); }

// Resets both the controls and devMode to compact fold, the first position, the fallback strip,
// the default packet, the first orientation and the fallback sizes.
void CAdvFoldOptOrvik::OnDefault() {
  devMode.FoldPref = kCompactFold;
  CheckRadioButton(IDC_ORVIK_COMPACT, IDC_ORVIK_BINDING_EDGE, IDC_ORVIK_COMPACT);
  devMode.FoldPos = 0;
  positionList_.SetCurSel(0);
  devMode.BindingEdgeValue = strip_.fallback;
  SetDlgItemInt(IDC_FOLD_STRIP_WIDTH, static_cast<UINT>(strip_.fallback), FALSE);
  EnableBindingEdge();
  devMode.FoldPack = kNotSet;
  CheckRadioButton(IDC_ORVIK_PACKET_DEFAULT, IDC_ORVIK_PACKET_CUSTOM, IDC_ORVIK_PACKET_DEFAULT);
  devMode.FoldOrien = 0;
  orientationList_.SetCurSel(0);
  devMode.LPack = length_.fallback;
  devMode.WPack = width_.fallback;
  SetDlgItemInt(IDC_FOLD_PACKET_LENGTH, static_cast<UINT>(length_.fallback), FALSE);
  SetDlgItemInt(IDC_FOLD_PACKET_WIDTH, static_cast<UINT>(width_.fallback), FALSE);
  EnablePacket();
}

// A value confirmed with Enter is checked like one left with the mouse.
void CAdvFoldOptOrvik::OnOK() {
  // Afterwards each edit holds a number its limits accept, so the reads below need no check.
  OnStripKillFocus();
  OnWidthKillFocus();
  OnLengthKillFocus();
  // Later checks win: binding edge over back panel over compact.
  devMode.FoldPref = kCompactFold;
  if (IsDlgButtonChecked(IDC_ORVIK_BACKPANEL) == BST_CHECKED) devMode.FoldPref = kBackPanelCovered;
  if (IsDlgButtonChecked(IDC_ORVIK_BINDING_EDGE) == BST_CHECKED) devMode.FoldPref = kWithBindingEdge;
  // Strip width and position are stored only for binding edge; otherwise devMode keeps its earlier
  // values.
  if (devMode.FoldPref == kWithBindingEdge) {
    devMode.BindingEdgeValue = static_cast<std::int32_t>(GetDlgItemInt(IDC_FOLD_STRIP_WIDTH, nullptr, FALSE));
    devMode.FoldPos = positionList_.GetCurSel();
  }
  // Orientation and sizes are written only for a custom packet; a default packet keeps the earlier
  // sizes.
  devMode.FoldPack = kNotSet;
  if (IsDlgButtonChecked(IDC_ORVIK_PACKET_CUSTOM) == BST_CHECKED) {
    devMode.FoldPack = kCustomPacket;
    devMode.FoldOrien = orientationList_.GetCurSel();
    devMode.LPack = static_cast<std::int32_t>(GetDlgItemInt(IDC_FOLD_PACKET_LENGTH, nullptr, FALSE));
    devMode.WPack = static_cast<std::int32_t>(GetDlgItemInt(IDC_FOLD_PACKET_WIDTH, nullptr, FALSE));
  }
  EndDialog(IDOK);
}

BOOL CAdvFoldOptOrvik::OnHelpInfo(HELPINFO* info) {
  // Both help routes share kHelpRows; TRUE marks the help request handled.
  ShowHelpInfoHelp(info, kHelpRows, kHelpRowCount, context->helpPath);
  return TRUE;
}

void CAdvFoldOptOrvik::OnContextMenu(CWnd* window, CPoint) {
  ShowContextMenuHelp(this, window, kHelpRows, kHelpRowCount, context->helpPath);
}
