/*
 * Turns a stored fold program into the page's settings and compares two such settings. It also
 * converts lengths between millimetres and tenths of an inch, fits a value into a constraint,
 * finds a text id and reads typed numbers. MakeFoldProgramSettings changes the template's codes
 * into the page's action and method codes and its hundredths of a millimetre into whole
 * millimetres. EqualFoldProgramSettings then compares only the fields that the chosen action and
 * method use. The constraint helpers read a FoldValueConstraint, whose middle fields mean
 * different things for a list and for a range.
 */
#include "finishing/fold_program_settings.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "finishing/fold_setting_codes.h"
#include "finishing/fold_template.h"

namespace {

constexpr float kInchesPerMillimetre = 0.39370078f;  // tenths of an inch per millimetre
constexpr float kMillimetresPerInch = 2.54f;         // millimetres per tenth of an inch

constexpr double kDecimalNudge = 1e-9;

// Program lengths are hundredths of a millimetre.
constexpr int kHundredthsPerMillimetre = 100;

// The text as 8-bit characters for the C library's readers; a character beyond ASCII ends what they read.
std::string Narrow(std::u16string_view text) {
  std::string narrow;
  narrow.reserve(text.size());
  // Every unit at or above 0x80 becomes DEL, which is not a digit, sign or space, so strtod and
  // strtol stop reading there.
  for (char16_t c : text) narrow.push_back(c < 0x80 ? static_cast<char>(c) : '\x7F');
  return narrow;
}

// A float truncated toward zero into an int, saturating instead of overflowing.
int TruncateToInt(double value) {
  // NaN is the only value that is unequal to itself, and it maps to 0; infinities are caught by
  // the saturating checks below.
  if (!(value == value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

FoldProgramSettings MakeFoldProgramSettings(const IFoldTemplate& program) {
  // kFoldUnset has the same value, 9999, as the NONE entries of both enums, so a code without a
  // case below stays NONE. Lengths that are not set stay 0, and the default-packet flag is always
  // 0.
  FoldProgramSettings settings{kFoldUnset, kFoldUnset, 0, 0, 0, 0};
  // Integer division truncates hundredths to whole millimetres: 21050 gives 210.
  settings.iWidth = program.GetFoldPackageWidth() / kHundredthsPerMillimetre;
  switch (program.GetFoldOperation()) {
    // The template's operation codes 0 and 1 become the page's action codes; only operation 1
    // together with option 1 reinforces.
    case 0:
      settings.eFoldAction = VORN_FOLD_ACTION_FIRST_FOLD_ONLY;
      break;
    case 1:
      settings.eFoldAction =
          program.GetFoldOption() == 1 ? VORN_FOLD_ACTION_FOLD_AND_REINFORCE : VORN_FOLD_ACTION_FULL_FOLD;
      settings.iHeight = program.GetFoldPackageHeight() / kHundredthsPerMillimetre;
      break;
    default:
      break;
  }
  // The two numberings part after the first code: method 1 maps to SAME_SIZE_BACK (2) and method 2
  // to BINDING_EDGE (3).
  switch (program.GetFoldMethod()) {
    case 0:
      settings.eFoldMethod = VORN_FOLD_METHOD_COMPACT;
      break;
    case 1:
      settings.eFoldMethod = VORN_FOLD_METHOD_SAME_SIZE_BACK;
      break;
    case 2:
      settings.eFoldMethod = VORN_FOLD_METHOD_BINDING_EDGE;
      settings.iBindingStrip = program.GetFoldBindingStripWidth() / kHundredthsPerMillimetre;
      break;
    default:
      break;
  }
  return settings;
}

bool EqualFoldProgramSettings(const FoldProgramSettings& first, const FoldProgramSettings& second) {
  if (first.eFoldAction != second.eFoldAction || first.eFoldMethod != second.eFoldMethod ||
      first.bUseDefaultPacketSize != second.bUseDefaultPacketSize) {
    return false;
  }
  // The flags are already known to be equal here, so testing first's flag decides for both.
  if (first.bUseDefaultPacketSize == 0) {
    if (first.iWidth != second.iWidth) return false;
    const bool fullFold =
        first.eFoldAction == VORN_FOLD_ACTION_FULL_FOLD || first.eFoldAction == VORN_FOLD_ACTION_FOLD_AND_REINFORCE;
    if (fullFold && first.iHeight != second.iHeight) return false;
  }
  // The strip is compared only for the binding edge method, whatever the packet-size flag is.
  return first.eFoldMethod != VORN_FOLD_METHOD_BINDING_EDGE || first.iBindingStrip == second.iBindingStrip;
}

float ConvertFoldUnit(int value, int fromUnit, int toUnit) {
  const auto single = static_cast<float>(value);
  if (fromUnit == kFoldUnitTenthsOfInch && toUnit == kFoldUnitMillimetres) return single * kMillimetresPerInch;
  if (fromUnit == kFoldUnitMillimetres && toUnit == kFoldUnitTenthsOfInch) return single * kInchesPerMillimetre;
  return single;
}

float ToDisplayUnit(int millimetres, int unit) {
  const auto single = static_cast<float>(millimetres);
  return unit == kFoldUnitTenthsOfInch ? single * kInchesPerMillimetre : single;
}

int SnapToConstraint(const FoldValueConstraint& constraint, int value) {
  // A range clamps: with limits 50 and 200, 30 gives 50 and 250 gives 200.
  if (constraint.kind == kConstraintRange) {
    if (value < constraint.countOrMinimum) return constraint.countOrMinimum;
    if (value > constraint.firstOrMaximum) return constraint.firstOrMaximum;
    return value;
  }
  if (constraint.kind != kConstraintList) return value;
  // A list holds one or two values; an empty one allows anything.
  const int count = std::clamp(constraint.countOrMinimum, 0, 2);
  if (count == 0) return value;
  const std::int32_t values[2] = {constraint.firstOrMaximum, constraint.second};
  int nearest = values[0];
  // Distances are taken in long long so that the value minus an entry cannot overflow an int. A
  // later entry wins only when it is strictly nearer: with 100 and 200, 150 gives 100.
  long long nearestDistance = std::llabs(static_cast<long long>(value) - values[0]);
  for (int i = 1; i < count; ++i) {
    const long long distance = std::llabs(static_cast<long long>(value) - values[i]);
    if (distance < nearestDistance) {
      nearest = values[i];
      nearestDistance = distance;
    }
  }
  return nearest;
}

int GetConstraintDefault(const FoldValueConstraint& constraint) {
  // The default is converted from its own unit into the limits' unit and truncated: 210 mm in
  // tenths of an inch is 82.68, which gives 82.
  return TruncateToInt(ConvertFoldUnit(constraint.defaultValue, constraint.defaultUnit, constraint.unit));
}

int FindTextId(const CodeTextPair* table, int count, int code) {
  // A null table or a count of 0 or less finds nothing; with duplicate codes the first entry's id
  // wins.
  for (int i = 0; table != nullptr && i < count; ++i) {
    if (table[i].code == code) return table[i].textId;
  }
  return -1;
}

int FoldValueTextToInt(std::u16string_view text, bool tenths) {
  const std::string narrow = Narrow(text);
  if (tenths) {
    // A typed decimal such as 11.7 lies a hair below its value in binary; the nudge keeps its last digit.
    const double inches = std::strtod(narrow.c_str(), nullptr);
    // The nudge takes the number's sign, so truncation toward zero keeps the last digit for
    // negatives too. "8.5" gives 85, and text without a leading number gives 0.
    return TruncateToInt(inches * 10.0 + (inches < 0 ? -kDecimalNudge : kDecimalNudge));
  }
  // strtol skips leading space, reads an optional sign and digits, and gives 0 when no digit comes
  // first. A long can be wider than an int, hence the clamps below.
  const long value = std::strtol(narrow.c_str(), nullptr, 10);
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}
