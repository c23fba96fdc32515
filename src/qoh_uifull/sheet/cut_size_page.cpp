/*
 * Runs the modal cut-size dialog on its own copy of the settings: the cutting method, the custom
 * cutting length, and a blank strip at the leading and the trailing edge. OnInitDialog must run
 * first: it copies the settings and fixes the UsePoint choice and the inch range of the length,
 * which Lead, Trail and CutLengthLimits read. Lead and Trail build a fresh Strip each time they
 * are called, so one set of helpers (UpdateStrip, ValidateStripTyping, ClampStripWidth) serves
 * both edges. Each edit is checked on every change and clamped when it loses focus. OnOK clamps
 * once more and then reads the controls back into the copy before ending with IDOK.
 */
#include "sheet/cut_size_page.h"

#include <iterator>

#include "entry/help_display.h"
#include "entry/measure_edits.h"
#include "settings/debug_trace.h"
#include "sheet/cut_size_page_ids.h"
#include "sheet/dialog_texts.h"

namespace {

constexpr std::int32_t kTitleText = 6189;
// Passed as the last argument of InitializeWithIconAndId, beside the DEVMODE field it fills.
constexpr std::int32_t kCutMethodKind = 8;
// The method value that enables the length edit and shows its range.
constexpr std::int32_t kCustomCut = 2;
constexpr std::int32_t kWithUnsetItem = 1;
constexpr int kStripMinLength = 3;
// The model whose edge pictures show its own sheet.
constexpr std::int32_t kRollEdgesModel = 21;

// Pairs of control and text id that SetDialogTexts applies when the dialog opens. The three unit
// labels share kUnitText.
constexpr DialogTextRow kTexts[] = {
    {IDC_CUT_SIZE_GROUP, 3111},  {IDC_CUT_METHOD_LABEL, 3065},   {IDC_CUT_LENGTH_LABEL, 3114},
    {IDC_CUT_STRIPS_GROUP, 3112}, {IDC_CUT_LEAD_BOX, 3070},      {IDC_CUT_TRAIL_BOX, 3071},
    {IDC_CUT_LENGTH_UNIT, kUnitText}, {IDC_CUT_LEAD_UNIT, kUnitText}, {IDC_CUT_TRAIL_UNIT, kUnitText},
    {IDOK, 4001},                {IDCANCEL, 3100},               {IDC_CUT_DEFAULT, 3074},
};

// Help topics for F1 and for the context menu. Several controls share one topic, so each strip's
// box and its width edit lead to the same page.
constexpr ControlHelpRow kHelpRows[] = {
    {IDC_CUT_METHOD, u"M026285"},     {IDC_CUT_LENGTH, u"M026285"},    {IDC_CUT_LEAD_BOX, u"M026303"},
    {IDC_CUT_LEAD_WIDTH, u"M026303"}, {IDC_CUT_TRAIL_BOX, u"M026303"}, {IDC_CUT_TRAIL_WIDTH, u"M026303"},
    {IDC_CUT_DEFAULT, u"M028595"},
};
// The help helpers take the table and its length separately.
constexpr int kHelpRowCount = static_cast<int>(std::size(kHelpRows));

}  // namespace

// The lead and trail edits follow the same pattern: EN_CHANGE checks the text while it is typed,
// and EN_KILLFOCUS clamps it once focus leaves.
BEGIN_MESSAGE_MAP(CCutSizePage, CDialog)
  ON_WM_HELPINFO()
  ON_WM_CONTEXTMENU()
  ON_BN_CLICKED(IDC_CUT_DEFAULT, &CCutSizePage::OnDefault)
  ON_BN_CLICKED(IDC_CUT_LEAD_BOX, &CCutSizePage::OnLeadClicked)
  ON_BN_CLICKED(IDC_CUT_TRAIL_BOX, &CCutSizePage::OnTrailClicked)
  ON_EN_CHANGE(IDC_CUT_LEAD_WIDTH, &CCutSizePage::OnLeadChange)
  ON_EN_CHANGE(IDC_CUT_TRAIL_WIDTH, &CCutSizePage::OnTrailChange)
  ON_EN_KILLFOCUS(IDC_CUT_LEAD_WIDTH, &CCutSizePage::OnLeadKillFocus)
  ON_EN_KILLFOCUS(IDC_CUT_TRAIL_WIDTH, &CCutSizePage::OnTrailKillFocus)
  ON_EN_KILLFOCUS(IDC_CUT_LENGTH, &CCutSizePage::OnLengthKillFocus)
  ON_CBN_SELCHANGE(IDC_CUT_METHOD, &CCutSizePage::OnMethodChange)
END_MESSAGE_MAP()

CCutSizePage::CCutSizePage(CWnd* parent) : CDialog(IDD_CUT_SIZE, parent) {}

void CCutSizePage::DoDataExchange(CDataExchange* exchange) {
  // The base call runs DDX, which binds methodCombo_ and methodIcon_. OnInitDialog calls it before
  // it touches the combo.
  CDialog::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_CUT_METHOD, methodCombo_);
  DDX_Control(exchange, IDC_CUT_METHOD_ICON, methodIcon_);
}

// The maximum's second value is LEdgMax itself under UsePoint and LEdgMaxInc otherwise. The
// minimum uses LEdgMin for both values. `stored` points into the dialog's copy, not the sheet's
// settings.
CCutSizePage::Strip CCutSizePage::Lead() {
  const PrinterDescription& d = Description();
  return {IDC_CUT_LEAD_BOX, IDC_CUT_LEAD_WIDTH, IDC_CUT_LEAD_RANGE, IDC_CUT_LEAD_DEFAULT_ICON, IDC_CUT_LEAD_DEFAULT,
          d.LEdgAv, d.LEdgDef,
          UnitRange{{d.LEdgMin, d.LEdgMin}, {d.LEdgMax, pointDefaults_ ? d.LEdgMax : d.LEdgMaxInc}},
          &devMode.EdgeLeadVal};
}

CCutSizePage::Strip CCutSizePage::Trail() {
  const PrinterDescription& d = Description();
  return {IDC_CUT_TRAIL_BOX, IDC_CUT_TRAIL_WIDTH, IDC_CUT_TRAIL_RANGE, IDC_CUT_TRAIL_DEFAULT_ICON,
          IDC_CUT_TRAIL_DEFAULT, d.TEdgAv, d.TEdgDef,
          UnitRange{{d.TEdgMin, d.TEdgMin}, {d.TEdgMax, pointDefaults_ ? d.TEdgMax : d.TEdgMaxInc}},
          &devMode.EdgeTrailVal};
}

// The inch values come from the members that OnInitDialog fills, so these limits mean nothing
// before it runs.
UnitRange CCutSizePage::CutLengthLimits() const {
  const PrinterDescription& d = Description();
  return {{d.CusCutMin, cutRangeInchMin_}, {d.CusCutMax, cutRangeInchMax_}};
}

BOOL CCutSizePage::OnInitDialog() {
  DebugTrace("----->CCutSizePage::OnInitDialog call");
  CDialog::OnInitDialog();
  // The copy is taken first because SetDialogTexts, the combo and every Strip read or point into
  // devMode.
  devMode = *context->devMode;
  const PrinterDescription& d = Description();
  pointDefaults_ = d.UsePoint != 0;
  // The inch range of the custom length is the same with or without UsePoint.
  cutRangeInchMin_ = d.CusCutMinInc != 0 ? d.CusCutMinInc : TenthInchForm(d.CusCutMin);
  cutRangeInchMax_ = d.CusCutMaxInc;
  // Without UsePoint the printer-default icons and texts stay hidden, even though UpdateStrip
  // still writes the default text.
  if (!pointDefaults_) {
    for (const int id : {IDC_CUT_LEAD_DEFAULT_ICON, IDC_CUT_LEAD_DEFAULT, IDC_CUT_TRAIL_DEFAULT_ICON,
                         IDC_CUT_TRAIL_DEFAULT}) {
      GetDlgItem(id)->ShowWindow(SW_HIDE);
    }
  }
  SetDialogTexts(*this, *context, devMode, kTitleText, kTexts);

  // Sheets from a tray are cut as they come.
  if (context->devMode->CurMediaKind != 0) {
    methodCombo_.InitializeWithIconAndId(&methodIcon_, context, &devMode.CutMethod, kWithUnsetItem, kCutMethodKind);
  } else {
    methodCombo_.EnableWindow(FALSE);
  }
  UpdateCutLength(true);
  // A stored length that is out of range is corrected as soon as the dialog opens, not only at OK.
  if (d.CustCut != 0) ClampCutLength();
  // The box states must be set before UpdateStrip, because UpdateStrip reads them to pick the
  // range visibility, the width enable and the edge picture.
  CheckDlgButton(IDC_CUT_LEAD_BOX, devMode.LEdgeAv != 0 ? BST_CHECKED : BST_UNCHECKED);
  UpdateStrip(Lead());
  CheckDlgButton(IDC_CUT_TRAIL_BOX, devMode.TEdgeAv != 0 ? BST_CHECKED : BST_UNCHECKED);
  UpdateStrip(Trail());
  SendMessage(WM_SETICON, ICON_BIG,
              reinterpret_cast<LPARAM>(LoadIconW(context->moduleInstance, MAKEINTRESOURCEW(IDI_CUT_DIALOG))));
  return TRUE;
}

// The stored length stands in the edit from the start, whatever the method, so that OK keeps it when the
// user leaves it alone.
void CCutSizePage::UpdateCutLength(bool setValue) {
  // A printer without custom cut leaves the length controls as the resource defines them.
  if (Description().CustCut == 0) return;
  // The text comes from the sheet's settings. With setValue false (a method change or Default)
  // whatever is typed stays in the edit.
  if (setValue) SetDlgItemInt(IDC_CUT_LENGTH, static_cast<UINT>(context->devMode->CutLength), FALSE);
  const bool custom = methodCombo_.GetSelectedValue() == kCustomCut;
  GetDlgItem(IDC_CUT_LENGTH)->EnableWindow(custom);
  CWnd* range = GetDlgItem(IDC_CUT_LENGTH_RANGE);
  // The range text is rebuilt each time the custom method is chosen, so it always shows the unit
  // of the copy.
  if (custom) range->SetWindowText(RangeText(CutLengthLimits(), devMode.UnitsMM));
  range->ShowWindow(custom ? SW_SHOW : SW_HIDE);
}

// The width stands in the edit whether or not the strip is offered, so that OK keeps it.
void CCutSizePage::UpdateStrip(const Strip& strip) {
  // Written signed, and before the offered test, so the edit holds the stored width in every case.
  SetDlgItemInt(strip.width, static_cast<UINT>(*strip.stored), TRUE);
  GetDlgItem(strip.box)->EnableWindow(strip.offered != 0);
  GetDlgItem(strip.width)->EnableWindow(strip.offered != 0);
  // When the strip is not offered, its extras are hidden and the function returns before the edge
  // picture is refreshed.
  if (strip.offered == 0) {
    for (const int id : {strip.defaultIcon, strip.range, strip.defaultText}) GetDlgItem(id)->ShowWindow(SW_HIDE);
    return;
  }
  CWnd* range = GetDlgItem(strip.range);
  if (IsDlgButtonChecked(strip.box) == BST_CHECKED) {
    range->SetWindowText(RangeText(strip.limits, devMode.UnitsMM));
    range->ShowWindow(SW_SHOW);
  } else {
    // An unchecked box disables only the width edit; the number stays in it for OnOK to read.
    GetDlgItem(strip.width)->EnableWindow(FALSE);
    range->ShowWindow(SW_HIDE);
  }
  // printerDefault is in points; PointsInUnit converts it into the unit of the copy for display.
  SetDlgItemInt(strip.defaultText, static_cast<UINT>(PointsInUnit(strip.printerDefault, devMode.UnitsMM)), TRUE);
  UpdateEdgePicture();
}

void CCutSizePage::ShowIconOf(int controlId, int iconId) {
  GetDlgItem(controlId)->SendMessage(
      STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(context->moduleInstance, MAKEINTRESOURCEW(iconId))));
}

void CCutSizePage::UpdateEdgePicture() {
  const bool lead = IsDlgButtonChecked(IDC_CUT_LEAD_BOX) == BST_CHECKED;
  const bool trail = IsDlgButtonChecked(IDC_CUT_TRAIL_BOX) == BST_CHECKED;
  // Each edge combination has two picture sets. For example, lead checked, trail unchecked and
  // DrVer 21 gives IDI_CUT_ROLL_EDGES_LEAD; any other DrVer gives IDI_CUT_EDGES_LEAD.
  const bool roll = Description().DrVer == kRollEdgesModel;
  int icon = 0;
  if (lead && trail) {
    icon = roll ? IDI_CUT_ROLL_EDGES_BOTH : IDI_CUT_EDGES_BOTH;
  } else if (lead) {
    icon = roll ? IDI_CUT_ROLL_EDGES_LEAD : IDI_CUT_EDGES_LEAD;
  } else if (trail) {
    icon = roll ? IDI_CUT_ROLL_EDGES_TRAIL : IDI_CUT_EDGES_TRAIL;
  } else {
    icon = roll ? IDI_CUT_ROLL_EDGES_NONE : IDI_CUT_EDGES_NONE;
  }
  ShowIconOf(IDC_CUT_EDGE_PICTURE, icon);
}

void CCutSizePage::ValidateStripTyping(const Strip& strip) {
  // Runs on every keystroke with both the inch and the mm bounds of the strip. The final
  // correction is left to ClampStripWidth.
  ValidateMeasureEdit(m_hWnd, strip.width, devMode.UnitsMM, kStripMinLength, strip.limits.min.inch,
                      strip.limits.max.inch, strip.limits.min.mm, strip.limits.max.mm, 0);
}

// A text that is no number reads as 0 and is corrected like any other value.
void CCutSizePage::ClampStripWidth(const Strip& strip) {
  // GetDlgItemInt returns 0 when it cannot read the text, and that 0 then goes through the clamp.
  auto value = static_cast<std::int32_t>(GetDlgItemInt(strip.width, nullptr, TRUE));
  // The edit is rewritten only when ClampSigned answers false; otherwise the typed text is left as
  // it is.
  if (!ClampSigned(value, strip.limits, devMode.UnitsMM)) SetDlgItemInt(strip.width, static_cast<UINT>(value), TRUE);
}

void CCutSizePage::ClampCutLength() {
  // The length is read and written unsigned, unlike the strip widths.
  std::uint32_t value = GetDlgItemInt(IDC_CUT_LENGTH, nullptr, FALSE);
  if (!ClampUnsigned(value, CutLengthLimits(), devMode.UnitsMM)) SetDlgItemInt(IDC_CUT_LENGTH, value, FALSE);
}

void CCutSizePage::OnLeadClicked() {
  // The flag in the copy follows the box at once, so UpdateStrip and OK agree with what is shown.
  devMode.LEdgeAv = IsDlgButtonChecked(IDC_CUT_LEAD_BOX) == BST_CHECKED ? 1 : 0;
  UpdateStrip(Lead());
}

void CCutSizePage::OnTrailClicked() {
  devMode.TEdgeAv = IsDlgButtonChecked(IDC_CUT_TRAIL_BOX) == BST_CHECKED ? 1 : 0;
  UpdateStrip(Trail());
}

void CCutSizePage::OnLeadChange() { ValidateStripTyping(Lead()); }
void CCutSizePage::OnTrailChange() { ValidateStripTyping(Trail()); }
void CCutSizePage::OnLeadKillFocus() { ClampStripWidth(Lead()); }
void CCutSizePage::OnTrailKillFocus() { ClampStripWidth(Trail()); }
void CCutSizePage::OnLengthKillFocus() { ClampCutLength(); }

void CCutSizePage::OnMethodChange() {
  methodCombo_.UpdateIcon();
  // The icon follows every selection, but the length controls exist only when the printer has
  // custom cut.
  if (Description().CustCut != 0) UpdateCutLength(false);
}

void CCutSizePage::OnDefault() {
  devMode.LEdgeAv = 0;
  CheckDlgButton(IDC_CUT_LEAD_BOX, BST_UNCHECKED);
  // The width is zeroed in the copy so that UpdateStrip shows 0 in the edit.
  devMode.EdgeLeadVal = 0;
  UpdateStrip(Lead());
  devMode.TEdgeAv = 0;
  CheckDlgButton(IDC_CUT_TRAIL_BOX, BST_UNCHECKED);
  devMode.EdgeTrailVal = 0;
  UpdateStrip(Trail());
  methodCombo_.SelectDefault();
  // The cutting-length text is not reset; only its enable state and range follow the default
  // method.
  UpdateCutLength(false);
}

void CCutSizePage::OnOK() {
  // Clamping comes first, so the numbers read below are already within the limits, whatever focus
  // last did.
  ClampStripWidth(Lead());
  ClampStripWidth(Trail());
  const bool customLength = Description().CustCut != 0;
  if (customLength) ClampCutLength();
  devMode.LEdgeAv = IsDlgButtonChecked(IDC_CUT_LEAD_BOX) == BST_CHECKED ? 1 : 0;
  // Widths are read even from unchecked or unoffered strips; UpdateStrip keeps the stored value in
  // those edits for this reason.
  devMode.EdgeLeadVal = static_cast<std::int32_t>(GetDlgItemInt(IDC_CUT_LEAD_WIDTH, nullptr, TRUE));
  devMode.TEdgeAv = IsDlgButtonChecked(IDC_CUT_TRAIL_BOX) == BST_CHECKED ? 1 : 0;
  devMode.EdgeTrailVal = static_cast<std::int32_t>(GetDlgItemInt(IDC_CUT_TRAIL_WIDTH, nullptr, TRUE));
  // Read from the combo even when it was disabled at init.
  devMode.CutMethod = methodCombo_.GetSelectedValue();
  if (customLength) devMode.CutLength = static_cast<std::int32_t>(GetDlgItemInt(IDC_CUT_LENGTH, nullptr, FALSE));
  EndDialog(IDOK);
}

BOOL CCutSizePage::OnHelpInfo(HELPINFO* info) {
  ShowHelpInfoHelp(info, kHelpRows, kHelpRowCount, context->helpPath);
  // TRUE marks F1 as handled, so it does not travel on to the parent.
  return TRUE;
}

void CCutSizePage::OnContextMenu(CWnd* window, CPoint) {
  ShowContextMenuHelp(this, window, kHelpRows, kHelpRowCount, context->helpPath);
}
