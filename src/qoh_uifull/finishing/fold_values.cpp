/*
 * Sets the rules for the fold page's three length edits: binding strip, packet width and packet
 * height. Limits come from the printer description, chosen by the folder's capability bits and,
 * for the width, by the fold action and method. Each limit exists in millimetres and in tenths of
 * an inch, but the default is kept in millimetres. Reading an edit parses and snaps its text,
 * writing snaps and formats a value, and ValidateFoldValues does both for every edit before it
 * applies the full-fold limit on width plus strip. FindMatchingProgram runs the stored programs
 * through the same conversions.
 */
#include "finishing/fold_values.h"

#include <cstdio>
#include <string>

#include "finishing/fold_setting_codes.h"
#include "finishing/fold_template.h"
#include "settings/printer_description.h"
#include "ui/afxwin.h"

namespace {

// The folder takes at most this much width and binding strip together with a full fold.
constexpr int kFullFoldLimitMillimetres = 230;
// 230 mm is 90.6 tenths of an inch; this limit is 91.
constexpr int kFullFoldLimitTenthsOfInch = 91;
// The one height without a switchable crossfold length.
constexpr int kFixedHeightMillimetres = 297;
// 297 mm is 116.9 tenths of an inch, kept here as 117.
constexpr int kFixedHeightTenthsOfInch = 117;

// One length's limits in both units, with the default in millimetres only. Range marks millimetres
// as the default's unit so that GetConstraintDefault converts it.
struct Limits {
  std::int32_t minimumMillimetres;
  std::int32_t maximumMillimetres;
  std::int32_t minimumTenthsOfInch;
  std::int32_t maximumTenthsOfInch;
  std::int32_t defaultMillimetres;
};

FoldValueConstraint Range(const Limits& limits, int unit) {
  const bool inches = unit == kFoldUnitTenthsOfInch;
  return {kConstraintRange,
          unit,
          inches ? limits.minimumTenthsOfInch : limits.minimumMillimetres,
          inches ? limits.maximumTenthsOfInch : limits.maximumMillimetres,
          0,
          limits.defaultMillimetres,
          kFoldUnitMillimetres};
}

// A length in whole millimetres in `unit`, truncated.
int FromMillimetres(int millimetres, int unit) {
  // A plain cast truncates: 210 mm in tenths of an inch is 82.68, which gives 82.
  return static_cast<int>(ConvertFoldUnit(millimetres, kFoldUnitMillimetres, unit));
}

// A number printed in ASCII, as a wide text.
std::u16string Widened(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

}  // namespace

// The checks run in order. Reinforcing wins over everything, then the full-fold capability wins
// over the method, then a non-compact method. Only compact fold looks at narrow folding: a full
// fold with the compact method, on a folder with narrow folding but no full fold, gives 2.
int FoldValueRules::GetPacketWidthClass(int action, int method) const {
  if (action == VORN_FOLD_ACTION_FOLD_AND_REINFORCE) return 0;
  if (capabilities_ & kFolderFullFold) return 4;
  if (method != VORN_FOLD_METHOD_COMPACT) return 3;
  if (capabilities_ & kFolderNarrowFolding) return 2;
  return 1;
}

FoldValueConstraint FoldValueRules::GetBindingStripConstraint(int unit) const {
  // Without a printer description every limit and the default are 0, so any value snaps to 0.
  if (description_ == nullptr) return Range({}, unit);
  const PrinterDescription& d = *description_;
  return Range(
      {d.MinBindingStripMM, d.MaxBindingStripMM, d.MinBindingStripIN, d.MaxDefBindingStripIN, d.DefBindingStripMM},
      unit);
}

FoldValueConstraint FoldValueRules::GetPacketWidthConstraint(int unit, int action, int method) const {
  if (description_ == nullptr) return Range({}, unit);
  const PrinterDescription& d = *description_;
  switch (GetPacketWidthClass(action, method)) {
    case 0:
      return Range({d.MinPacketWidthFoldReinforceMM, d.MaxPacketWidthFoldReinforceMM, d.MinPacketWidthFoldReinforceIN,
                    d.MaxPacketWidthFoldReinforceIN, d.DefPacketWidthFoldReinforceMM},
                   unit);
    case 1:
      return Range({d.MinPacketWidthCompactFoldMM, d.MaxPacketWidthCompactFoldMM, d.MinPacketWidthCompactFoldIN,
                    d.MaxPacketWidthCompactFoldIN, d.DefPacketWidthCompactFoldMM},
                   unit);
    case 2:
      // The narrow class differs from class 1 only in its minimum; it shares the maximum and the
      // default.
      return Range({d.MinPacketWidthCompactFoldNarrowMM, d.MaxPacketWidthCompactFoldMM,
                    d.MinPacketWidthCompactFoldNarrowIN, d.MaxPacketWidthCompactFoldIN, d.DefPacketWidthCompactFoldMM},
                   unit);
    case 3:
      return Range({d.MinPacketWidthNoReinforceMM, d.MaxPacketWidthNoReinforceMM, d.MinPacketWidthNoReinforceIN,
                    d.MaxPacketWidthNoReinforceIN, d.DefPacketWidthNoReinforceMM},
                   unit);
    default:
      return Range({d.MinPacketWidthNoReinforceFullFoldMM, d.MaxPacketWidthNoReinforceFullFoldMM,
                    d.MinPacketWidthNoReinforceFullFoldIN, d.MaxPacketWidthNoReinforceFullFoldIN,
                    d.DefPacketWidthNoReinforceFullFoldMM},
                   unit);
  }
}

FoldValueConstraint FoldValueRules::GetPacketHeightConstraint(int unit) const {
  const bool inches = unit == kFoldUnitTenthsOfInch;
  // The default height is read whenever a description exists, also for the fixed single height,
  // and it is 0 without a description.
  const std::int32_t defaultHeight = description_ != nullptr ? description_->DefPacketHeightMM : 0;
  // A switchable crossfold gives a two-entry list of the description's minimum and maximum
  // heights. Without that capability, or without a description, the list holds only the fixed
  // height.
  if ((capabilities_ & kFolderSwitchableCrossfold) && description_ != nullptr) {
    const PrinterDescription& d = *description_;
    return {kConstraintList,
            unit,
            2,
            inches ? d.MinPacketHeightIN : d.MinPacketHeightMM,
            inches ? d.MaxPacketHeightIN : d.MaxPacketHeightMM,
            defaultHeight,
            kFoldUnitMillimetres};
  }
  return {kConstraintList,     unit, 1, inches ? kFixedHeightTenthsOfInch : kFixedHeightMillimetres, 0, defaultHeight,
          kFoldUnitMillimetres};
}

// An unknown id answers false and leaves `constraint` as it was.
bool FoldValueRules::ConstraintOfEdit(int id, int unit, int action, int method, FoldValueConstraint& constraint) const {
  switch (id) {
    case kBindingStripEdit:
      constraint = GetBindingStripConstraint(unit);
      return true;
    case kPacketWidthEdit:
      constraint = GetPacketWidthConstraint(unit, action, method);
      return true;
    case kPacketHeightEdit:
      constraint = GetPacketHeightConstraint(unit);
      return true;
    default:
      return false;
  }
}

int FoldValueRules::ReadFoldValue(CWnd& dialog, int id, int unit, int action, int method) const {
  FoldValueConstraint constraint;
  CWnd* edit = dialog.GetDlgItem(id);
  // Returns -1 when the id has no rule or the dialog has no such control.
  if (!ConstraintOfEdit(id, unit, action, method, constraint) || edit == nullptr) return -1;
  CString text;
  edit->GetWindowText(text);
  // An empty edit takes the default as it stands, even outside the limits.
  if (text.IsEmpty()) return GetConstraintDefault(constraint);
  // The text is parsed in the edit's unit and snapped into the limits: in tenths of an inch,
  // "12.34" reads as 123 and is then clamped into the range.
  const int typed = FoldValueTextToInt(text.GetString(), unit == kFoldUnitTenthsOfInch);
  return SnapToConstraint(constraint, typed);
}

void FoldValueRules::WriteFoldValue(CWnd& dialog, int id, int value, int unit, int action, int method) const {
  FoldValueConstraint constraint;
  CWnd* edit = dialog.GetDlgItem(id);
  if (!ConstraintOfEdit(id, unit, action, method, constraint) || edit == nullptr) return;
  // The value is snapped before it is formatted, so the edit shows only values within its limits.
  edit->SetWindowText(FormatFoldValue(SnapToConstraint(constraint, value), unit).c_str());
}

void FoldValueRules::ValidateFoldValues(CWnd& dialog, int unit, int action, int method) const {
  // UpdateData(TRUE) first moves the controls' contents into the dialog's bound members;
  // UpdateData(FALSE) at the end moves the members back into the controls.
  dialog.UpdateData(TRUE);
  for (const int id : {kBindingStripEdit, kPacketWidthEdit, kPacketHeightEdit}) {
    // Each edit is read, snapped and written back. A -1 from a missing control makes the write
    // return at once as well.
    WriteFoldValue(dialog, id, ReadFoldValue(dialog, id, unit, action, method), unit, action, method);
  }
  // This applies only on a full-fold folder: the width stays and the strip gives way. In
  // millimetres, a width of 200 and a strip of 40 exceed 230, so the strip is written as 30,
  // snapped to the strip limits.
  if (capabilities_ & kFolderFullFold) {
    const int limit = unit == kFoldUnitMillimetres ? kFullFoldLimitMillimetres : kFullFoldLimitTenthsOfInch;
    const int width = ReadFoldValue(dialog, kPacketWidthEdit, unit, action, method);
    const int strip = ReadFoldValue(dialog, kBindingStripEdit, unit, action, method);
    if (width >= 0 && strip >= 0 && width + strip > limit) {
      WriteFoldValue(dialog, kBindingStripEdit, limit - width, unit, action, method);
    }
  }
  dialog.UpdateData(FALSE);
}

int FoldValueRules::FindMatchingProgram(IFoldTemplate* const* programs, int count, const FoldProgramSettings& settings,
                                        int unit) const {
  // Each program is brought into the page's unit and snapped as the edits would show it, then
  // compared. The first match wins, null entries are skipped, and -1 means no match.
  for (int i = 0; programs != nullptr && i < count; ++i) {
    if (programs[i] == nullptr) continue;
    // Programs always carry bUseDefaultPacketSize 0, so settings with the default packet size on
    // match none. A width of 21000 hundredths becomes 210 mm, or 82 in tenths, before snapping.
    FoldProgramSettings program = MakeFoldProgramSettings(*programs[i]);
    program.iBindingStrip =
        SnapToConstraint(GetBindingStripConstraint(unit), FromMillimetres(program.iBindingStrip, unit));
    program.iWidth = SnapToConstraint(GetPacketWidthConstraint(unit, program.eFoldAction, program.eFoldMethod),
                                      FromMillimetres(program.iWidth, unit));
    // A fan fold's height of 0 snaps to a listed height, but EqualFoldProgramSettings ignores the
    // height for a fan fold.
    program.iHeight = SnapToConstraint(GetPacketHeightConstraint(unit), FromMillimetres(program.iHeight, unit));
    if (EqualFoldProgramSettings(program, settings)) return i;
  }
  return -1;
}

std::u16string FoldValueRules::FormatFoldValue(int value, int unit) {
  char text[32];
  if (unit == kFoldUnitMillimetres) {
    std::snprintf(text, sizeof text, "%d", value);
  } else if (unit == kFoldUnitTenthsOfInch) {
    // Tenths are shown as inches with one decimal: 117 gives "11.7".
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(static_cast<float>(value) / 10.0f));
  } else {
    // Any other unit formats as empty text.
    return {};
  }
  return Widened(text);
}

std::u16string FoldValueRules::FormatConstraint(const FoldValueConstraint& constraint) {
  if (constraint.kind == kConstraintRange) {
    // A range of 50 to 120 tenths of an inch reads as "[5.0 ... 12.0]".
    return u"[" + FormatFoldValue(constraint.countOrMinimum, constraint.unit) + u" ... " +
           FormatFoldValue(constraint.firstOrMaximum, constraint.unit) + u"]";
  }
  if (constraint.kind != kConstraintList) return {};
  std::u16string label = u"[";
  const std::int32_t values[2] = {constraint.firstOrMaximum, constraint.second};
  // At most two entries are shown, separated by commas; a count of 0 or less gives "[]", and any
  // other kind of constraint gives empty text.
  for (int i = 0; i < constraint.countOrMinimum && i < 2; ++i) {
    if (i > 0) label += u", ";
    label += FormatFoldValue(values[i], constraint.unit);
  }
  return label + u"]";
}
