// Apply of the Templates dialog: the selected template is read into the working settings, brought up to the
// printer (line weight of the controller, page size), merged into the sheet's settings in the sheet's unit,
// and its stamp record becomes the printer's stamp.

#include <algorithm>
#include <iterator>

#include "entry/measures.h"
#include "profiles/profiles_dialog.h"
#include "settings/field_text.h"
#include "settings/plot_devmode.h"
#include "settings/registry_operations.h"
#include "settings/version_text.h"
#include "sheet/page_size_embedded.h"

namespace {

enum StampValueKind { kStampDefinition = 0, kStampPosition = 1, kStampFont = 3, kStampFontSize = 4 };
constexpr std::int32_t kNoStampDefinition = 9999;
constexpr int kRounded = 1;
// The models whose line weight follows the controller's version.
constexpr std::int32_t kThickLineModels[] = {5, 6, 25};

std::int32_t InUnit(std::int32_t value, std::int32_t toMillimetres) {
  return toMillimetres ? HundredthsInchToTenthsMmSigned(value) : TenthsMmToHundredthsInchOpt(value, kRounded);
}

// The lengths that the settings keep in their own unit, brought into the other one.
void ConvertLengths(DriverDevMode& devMode, std::int32_t toMillimetres) {
  // Not a length: "none" of the binding edge.
  if (devMode.BindingEdgeValue != kNotSet) devMode.BindingEdgeValue = InUnit(devMode.BindingEdgeValue, toMillimetres);
  for (std::int32_t* value :
       {&devMode.WPack, &devMode.LPack, &devMode.EdgeLeadVal, &devMode.EdgeTrailVal, &devMode.CutLength}) {
    *value = InUnit(*value, toMillimetres);
  }
  for (std::int16_t* value : {&devMode.HorizontalShift, &devMode.VerticalShift}) {
    *value = static_cast<std::int16_t>(InUnit(*value, toMillimetres));
  }
  for (std::int16_t* value : {&devMode.PendingEdgeLead, &devMode.PendingEdgeTrail}) {
    *value = static_cast<std::int16_t>(
        static_cast<std::uint16_t>(InUnit(static_cast<std::uint16_t>(*value), toMillimetres)));
  }
}

}  // namespace

void CProfiles::OnOK() {
  const CString name = SelectedProfileName();
  // The list keeps a selection; without one there is nothing to apply.
  if (name.IsEmpty()) return;
  if (ReadWorkingProfile(name) != ERROR_SUCCESS) {
    EndDialog(IDCANCEL);
    return;
  }
  UpdateThickLines();
  if (working_.CpszType != 0) {
    ApplyProfilePageSize();
  } else {
    SetStandardPageSize();
  }
  MergeIntoSheet();
  WriteStampToPrinter();
  EndDialog(IDOK);
}

void CProfiles::UpdateThickLines() {
  const PrinterDescription& d = *context_->description;
  if (std::find(std::begin(kThickLineModels), std::end(kThickLineModels), d.DrVer) == std::end(kThickLineModels)) {
    return;
  }
  const std::u16string controller = CRegistryOperations(context_->printer).ReadControllerVersion();
  if (controller == FieldText(working_.ControllerVersion)) return;
  working_.ThickLines = IsVersionBelow(controller, d.VondaVerMaj, d.VondaVerMin);
}

void CProfiles::SetStandardPageSize() {
  const std::u16string_view sizeName = FieldText(working_.CpszName);
  CPageSizeEmbedded standard(context_, m_hWnd);
  std::int32_t index = 0;
  const std::int32_t count = standard.GetCount();
  for (std::int32_t i = 0; i < count; ++i) {
    std::u16string name;
    standard.GetName(&name, i);
    if (name == sizeName) {
      index = i;
      break;
    }
  }
  working_.PaperList = static_cast<std::uint16_t>(index);
  working_.dmPublic.dmPaperSize = static_cast<SHORT>(index + kFirstListPaperSize);
  SetTextField(working_.dmPublic.dmFormName, sizeName);
  working_.dmPublic.dmPaperWidth = static_cast<SHORT>(working_.CpszWidth / 100);
  working_.dmPublic.dmPaperLength = static_cast<SHORT>(working_.CpszLength / 100);
}

void CProfiles::MergeIntoSheet() {
  DriverDevMode& sheet = *context_->devMode;
  const std::int32_t sheetUnits = sheet.UnitsMM;
  CPlotDevMode().MergePLOTDM(context_->printer, &working_, &sheet, nullptr, context_->description, FALSE);
  sheet.UnitsMM = sheetUnits;
  if ((sheetUnits != 0) != (working_.UnitsMM != 0)) ConvertLengths(sheet, sheetUnits);
}

void CProfiles::WriteStampToPrinter() {
  CRegistryOperations store(context_->printer);
  if (store.ReadStampValue(kStampDefinition) == kNoStampDefinition) InitStampSettings(context_->printer, &stamp_);
  store.WriteStampValue(kStampDefinition, stamp_.StDefDef);
  store.WriteStampValue(kStampPosition, stamp_.StPosDef);
  store.WriteStampValue(kStampFont, stamp_.StFontNList);
  store.WriteStampValue(kStampFontSize, stamp_.StFontDef);
  store.WriteStampText(std::u16string(FieldText(stamp_.StText)));
}
