/*
 * Resets the DEVMODE's unit-bound lengths from the description when the unit changes, converting
 * tenths of a millimetre only in inch mode.
 */
#include "sheet/user_preferences_units.h"

#include "entry/measures.h"

namespace {

constexpr std::int32_t kFolderFoldOption = 6;
constexpr int kRounded = 1;

}  // namespace

bool SwitchSettingsUnit(DriverDevMode& devMode, const PrinterDescription& description, std::int32_t unitsMm) {
  // An unchanged unit leaves every length as it is and answers false.
  if (devMode.UnitsMM == unitsMm) return false;
  devMode.UnitsMM = unitsMm;
  const auto inUnit = [&](std::int32_t tenthsMm) {
    return unitsMm != 0 ? tenthsMm : TenthsMmToHundredthsInchOpt(tenthsMm, kRounded);
  };
  devMode.EdgeLeadVal = 0;
  devMode.EdgeTrailVal = 0;
  devMode.HorizontalShift = 0;
  devMode.VerticalShift = 0;
  // A cut length of 0 stays 0; only a set cut length becomes the printer's minimum.
  if (devMode.CutLength != 0) devMode.CutLength = inUnit(description.CusCutMin);
  const std::int32_t bindingEdge =
      devMode.FoldOption == kFolderFoldOption ? description.DefFoldBEdg : description.DefPunchBEdg;
  devMode.BindingEdgeValue = description.UsePoint != 0 ? bindingEdge : inUnit(bindingEdge);
  // Packet sizes that depend on the binding keep their values.
  if (description.BindDep == 0) {
    devMode.WPack = inUnit(description.DefPacW);
    devMode.LPack = inUnit(description.DefPackL);
  }
  return true;
}
