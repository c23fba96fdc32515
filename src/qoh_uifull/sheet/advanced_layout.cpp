/*
 * Edits mirror, rotation, alignment and the page shift on settings_, a copy taken with
 * CopyStoredForm in OnInitDialog. folderMode_ and the stored SupJFM decide whether the folding
 * helper owns placement; if so, the rotation and alignment combos show the helper's entry and are
 * disabled, and the shift edits stay disabled. Each shift edit is checked while typing and clamped
 * when it loses focus; a Horizontal or Vertical descriptor carries its limits. OnOK reads the
 * combos, the checkbox and the edits into settings_ and ends with IDOK.
 */
#include "sheet/advanced_layout.h"

#include <iterator>

#include "entry/help_display.h"
#include "entry/measure_edits.h"
#include "settings/debug_trace.h"
#include "settings/option_tables.h"
#include "sheet/advanced_layout_ids.h"
#include "sheet/dialog_texts.h"
#include "sheet/stored_form_copy.h"

namespace {

constexpr std::int32_t kTitleText = 3092;
// Kinds passed to each combo, telling it which option list to show.
constexpr std::int32_t kAlignmentKind = 0;
constexpr std::int32_t kRotationKind = 1;
constexpr std::int32_t kMirrorKind = 2;
// Whether the combo lists an extra unset entry.
constexpr std::int32_t kWithUnsetItem = 1;
constexpr std::int32_t kWithoutUnsetItem = 0;
// The value of the folding helper's one entry.
constexpr std::int32_t kFoldmateEntry = 1;
// Characters a shift edit takes before its value is clamped while typing; the vertical edit in millimetres
// takes one more.
constexpr int kShiftClampLength = 4;
constexpr int kVerticalMillimetreClampLength = 5;

constexpr DialogTextRow kTexts[] = {
    {IDC_ADVANCED_MIRROR_LABEL, 3081},     {IDC_ADVANCED_ROTATION_LABEL, 3080},
    {IDC_ADVANCED_ALIGNMENT_LABEL, 3067},  {IDC_ADVANCED_SHIFT, 3110},
    {IDC_ADVANCED_HORIZONTAL_LABEL, 3108}, {IDC_ADVANCED_VERTICAL_LABEL, 3109},
    {IDC_ADVANCED_HORIZONTAL_UNIT, kUnitText}, {IDC_ADVANCED_VERTICAL_UNIT, kUnitText},
    {IDOK, 4001},                          {IDC_ADVANCED_DEFAULT, 3074},
    {IDCANCEL, 3100},
};

// The shift checkbox and both shift edits share one help topic.
constexpr ControlHelpRow kHelpRows[] = {
    {IDC_ADVANCED_MIRROR, u"M052192"},     {IDC_ADVANCED_ROTATION, u"M022784"}, {IDC_ADVANCED_ALIGNMENT, u"M022786"},
    {IDC_ADVANCED_SHIFT, u"M022787"},      {IDC_ADVANCED_HORIZONTAL, u"M022787"},
    {IDC_ADVANCED_VERTICAL, u"M022787"},   {IDC_ADVANCED_DEFAULT, u"M028595"},
};
constexpr int kHelpRowCount = static_cast<int>(std::size(kHelpRows));

}  // namespace

BEGIN_MESSAGE_MAP(CAdvancedLayout, CDialog)
  ON_BN_CLICKED(IDC_ADVANCED_SHIFT, &CAdvancedLayout::OnCheckShift)
  ON_EN_CHANGE(IDC_ADVANCED_HORIZONTAL, &CAdvancedLayout::OnChangeHorizontal)
  ON_EN_CHANGE(IDC_ADVANCED_VERTICAL, &CAdvancedLayout::OnChangeVertical)
  ON_EN_KILLFOCUS(IDC_ADVANCED_HORIZONTAL, &CAdvancedLayout::OnKillfocusHorizontal)
  ON_EN_KILLFOCUS(IDC_ADVANCED_VERTICAL, &CAdvancedLayout::OnKillfocusVertical)
  ON_CBN_SELCHANGE(IDC_ADVANCED_MIRROR, &CAdvancedLayout::OnSelchangeMirror)
  ON_CBN_SELCHANGE(IDC_ADVANCED_ROTATION, &CAdvancedLayout::OnSelchangeRotation)
  ON_CBN_SELCHANGE(IDC_ADVANCED_ALIGNMENT, &CAdvancedLayout::OnSelchangeAlignment)
  ON_BN_CLICKED(IDC_ADVANCED_DEFAULT, &CAdvancedLayout::OnDefault)
  ON_WM_HELPINFO()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CAdvancedLayout::CAdvancedLayout(CWnd* parent, PropertySheetContext* context)
    : CDialog(IDD_ADVANCED_LAYOUT, parent), context_(context) {}

void CAdvancedLayout::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_ADVANCED_MIRROR, mirror_);
  DDX_Control(exchange, IDC_ADVANCED_ROTATION, rotation_);
  DDX_Control(exchange, IDC_ADVANCED_ALIGNMENT, alignment_);
  DDX_Control(exchange, IDC_ADVANCED_MIRROR_ICON, mirrorIcon_);
  DDX_Control(exchange, IDC_ADVANCED_ROTATION_ICON, rotationIcon_);
  DDX_Control(exchange, IDC_ADVANCED_ALIGNMENT_ICON, alignmentIcon_);
}

// Built again on each call from the printer description.
CAdvancedLayout::ShiftEdit CAdvancedLayout::Horizontal() const {
  const PrinterDescription& d = Description();
  return {IDC_ADVANCED_HORIZONTAL, UnitRange{{d.ShiftHMin, d.ShiftHMinInc}, {d.ShiftHMax, d.ShiftHMaxInc}},
          d.ShiftHDef, kShiftClampLength};
}

// The clamp length depends on settings_.UnitsMM, so this must not be called before OnInitDialog
// copies the settings.
CAdvancedLayout::ShiftEdit CAdvancedLayout::Vertical() const {
  const PrinterDescription& d = Description();
  return {IDC_ADVANCED_VERTICAL, UnitRange{{d.ShiftVMin, d.ShiftVMinInc}, {d.ShiftVMax, d.ShiftVMaxInc}},
          d.ShiftVDef, settings_.UnitsMM ? kVerticalMillimetreClampLength : kShiftClampLength};
}

// Order matters: the base class attaches the DDX controls, then the settings are copied, and only
// then are the combos and shift edits filled from them.
BOOL CAdvancedLayout::OnInitDialog() {
  DebugTrace("----->CAdvancedLayout::OnInitDialog call");
  CDialog::OnInitDialog();
  CopyStoredForm(*context_->devMode, settings_);
  SetDialogTexts(*this, *context_, settings_, kTitleText, kTexts);

  const PrinterDescription& d = Description();
  // All three must be nonzero; HelperPlacesPage also needs settings_.SupJFM to be nonzero.
  folderMode_ = d.SupJFM != 0 && d.SupJFMAcquired != 0 && settings_.FoldedAv != 0;
  // A negative alignment is turned into kNotSet before the combo reads it.
  if (settings_.Alignment < 0) settings_.Alignment = kNotSet;
  InitializePlacementCombo(alignment_, alignmentIcon_, &settings_.Alignment, kAlignmentKind);
  if (d.MirAv != 0) {
    mirror_.InitializeWithIconAndId(&mirrorIcon_, context_, &settings_.Mirror, kWithUnsetItem, kMirrorKind);
  } else {
    // The mirror combo still gets the context while disabled.
    mirror_.SetContext(context_);
    mirror_.EnableWindow(FALSE);
  }
  InitializePlacementCombo(rotation_, rotationIcon_, &settings_.Rotation, kRotationKind);
  ShowShiftValues();
  // In folder mode the shift box can be used only while the helper is not placing the page.
  if (folderMode_) GetDlgItem(IDC_ADVANCED_SHIFT)->EnableWindow(settings_.SupJFM == 0);
  SendMessage(WM_SETICON, ICON_BIG,
              reinterpret_cast<LPARAM>(LoadIconW(context_->moduleInstance, MAKEINTRESOURCEW(IDI_ADVANCED_LAYOUT))));
  return TRUE;
}

// When the helper places the page, the combo gets a local value instead of the setting's address,
// so the stored setting is not changed and the combo is disabled.
void CAdvancedLayout::InitializePlacementCombo(COwnCombo& combo, CStatic& icon, std::int32_t* setting,
                                               std::int32_t kind) {
  if (HelperPlacesPage()) {
    // The combo names the helper and keeps the setting as it is.
    std::int32_t foldmate = kFoldmateEntry;
    combo.InitializeWithIcon(&icon, context_, &foldmate, kWithoutUnsetItem, kind, option_control::kFoldmate);
    combo.EnableWindow(FALSE);
  } else {
    combo.InitializeWithIconAndId(&icon, context_, setting, kWithUnsetItem, kind);
  }
}

// Only VShiftAv drives the checkbox; ShowShiftState then sets both flags from it.
void CAdvancedLayout::ShowShiftValues() {
  CheckDlgButton(IDC_ADVANCED_SHIFT, settings_.VShiftAv ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemInt(IDC_ADVANCED_HORIZONTAL, static_cast<UINT>(settings_.HorizontalShift), TRUE);
  SetDlgItemInt(IDC_ADVANCED_VERTICAL, static_cast<UINT>(settings_.VerticalShift), TRUE);
  ShowShiftState();
}

void CAdvancedLayout::OnCheckShift() { ShowShiftState(); }

// Both flags follow the one checkbox. The edits are enabled only when shifting is on and the
// helper does not place the page. Range labels are hidden when shifting is off and are filled only
// when it is on.
void CAdvancedLayout::ShowShiftState() {
  const bool shifted = IsDlgButtonChecked(IDC_ADVANCED_SHIFT) == BST_CHECKED;
  settings_.HShiftAv = settings_.VShiftAv = shifted ? 1 : 0;
  GetDlgItem(IDC_ADVANCED_SHIFT_ICON)
      ->SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(
                                     context_->moduleInstance, MAKEINTRESOURCEW(shifted ? IDI_SHIFT_ON : IDI_SHIFT_OFF))));
  for (const ShiftEdit& edit : {Horizontal(), Vertical()}) {
    GetDlgItem(edit.control)->EnableWindow(shifted && !HelperPlacesPage());
  }
  const int ranges[] = {IDC_ADVANCED_HORIZONTAL_RANGE, IDC_ADVANCED_VERTICAL_RANGE};
  for (const int id : ranges) GetDlgItem(id)->ShowWindow(shifted ? SW_SHOW : SW_HIDE);
  if (!shifted) return;
  SetDlgItemText(IDC_ADVANCED_HORIZONTAL_RANGE, RangeText(Horizontal().limits, settings_.UnitsMM));
  SetDlgItemText(IDC_ADVANCED_VERTICAL_RANGE, RangeText(Vertical().limits, settings_.UnitsMM));
}

// Passes the edit's clamp length and its limits in both units.
void CAdvancedLayout::ValidateShiftTyping(const ShiftEdit& edit) {
  const UnitRange& r = edit.limits;
  ValidateMeasureEditSigned(m_hWnd, edit.control, settings_.UnitsMM, edit.clampLength, r.min.inch, r.max.inch,
                            r.min.mm, r.max.mm, 0, 0, TRUE);
}

// Text that is not a number is replaced by edit.defaultValue as it is, with no unit conversion;
// otherwise the value is clamped to the limits in the current unit.
void CAdvancedLayout::ClampShift(const ShiftEdit& edit) {
  BOOL readable = FALSE;
  auto value = static_cast<std::int32_t>(GetDlgItemInt(edit.control, &readable, TRUE));
  if (readable) {
    ClampSigned(value, edit.limits, settings_.UnitsMM);
  } else {
    value = edit.defaultValue;
  }
  SetDlgItemInt(edit.control, static_cast<UINT>(value), TRUE);
}

void CAdvancedLayout::OnChangeHorizontal() { ValidateShiftTyping(Horizontal()); }
void CAdvancedLayout::OnChangeVertical() { ValidateShiftTyping(Vertical()); }
void CAdvancedLayout::OnKillfocusHorizontal() { ClampShift(Horizontal()); }
void CAdvancedLayout::OnKillfocusVertical() { ClampShift(Vertical()); }
// Selection changes only update the icons; the values are read in OnOK.
void CAdvancedLayout::OnSelchangeMirror() { mirror_.UpdateIcon(); }
void CAdvancedLayout::OnSelchangeRotation() { rotation_.UpdateIcon(); }
void CAdvancedLayout::OnSelchangeAlignment() { alignment_.UpdateIcon(); }

// Mirror is reset only when the printer has it; rotation and alignment only when the helper does
// not place the page. ShowShiftValues then updates the checkbox, the edits and the enable state.
void CAdvancedLayout::OnDefault() {
  if (Description().MirAv != 0) mirror_.SelectDefault();
  if (!HelperPlacesPage()) {
    rotation_.SelectDefault();
    alignment_.SelectDefault();
  }
  settings_.VShiftAv = 0;
  // The defaults are narrowed to 16 bits to fit the shift fields.
  settings_.HorizontalShift = static_cast<std::int16_t>(Description().ShiftHDef);
  settings_.VerticalShift = static_cast<std::int16_t>(Description().ShiftVDef);
  ShowShiftValues();
}

void CAdvancedLayout::OnOK() {
  // While the helper places the page, the stored alignment and rotation are kept.
  if (!HelperPlacesPage()) {
    settings_.Alignment = alignment_.GetSelectedValue();
    settings_.Rotation = rotation_.GetSelectedValue();
  }
  settings_.Mirror = Description().MirAv != 0 ? mirror_.GetSelectedValue() : kNotSet;
  settings_.HShiftAv = settings_.VShiftAv = IsDlgButtonChecked(IDC_ADVANCED_SHIFT) == BST_CHECKED ? 1 : 0;
  // Return pressed in a shift edit ends the dialog without the edit losing the focus: its check runs here.
  const HWND focus = ::GetFocus();
  // Only the focused edit needs this; the other one was clamped when it lost focus, or still holds
  // the stored value.
  for (const ShiftEdit& edit : {Horizontal(), Vertical()}) {
    if (focus != nullptr && focus == GetDlgItem(edit.control)->m_hWnd) ClampShift(edit);
  }
  // The edit text is narrowed to 16 bits; no failure flag is read, since the focus-loss checks
  // already normalized the text.
  settings_.HorizontalShift = static_cast<std::int16_t>(GetDlgItemInt(IDC_ADVANCED_HORIZONTAL, nullptr, TRUE));
  settings_.VerticalShift = static_cast<std::int16_t>(GetDlgItemInt(IDC_ADVANCED_VERTICAL, nullptr, TRUE));
  EndDialog(IDOK);
}

BOOL CAdvancedLayout::OnHelpInfo(HELPINFO* info) {
  ShowHelpInfoHelp(info, kHelpRows, kHelpRowCount, context_->helpPath);
  return TRUE;
}

// The click point is ignored; the help depends only on the window.
void CAdvancedLayout::OnContextMenu(CWnd* window, CPoint) {
  ShowContextMenuHelp(this, window, kHelpRows, kHelpRowCount, context_->helpPath);
}
