#include "entry/job_info_exports.h"

#include <algorithm>
#include <array>

#include "entry/job_parameter_items.h"
#include "entry/loaded_description.h"
#include "entry/print_services.h"
#include "settings/debug_trace.h"
#include "settings/registry_operations.h"
#include "settings/ui_definition.h"
#include "ui/afxwin.h"

namespace {

// The settings in the order they are applied.
constexpr std::array<int, 21> kJobInfoSettings = {6182, 6183, 6184, 6240, 6248, 3065, 3070, 3071, 6196, 3067, 3080,
                                                  9050, 6203, 6275, 3180, 6277, 3171, 6276, 3170, 3163, 3164};

constexpr std::int32_t kFullFoldValue = 3159;
constexpr std::int32_t kFullFoldOption = 4;

struct DeliveryChoice {
  std::int32_t value;
  std::int32_t option;
};
constexpr std::array<DeliveryChoice, 3> kDeliveryChoices = {{{3165, 8}, {3166, 9}, {3168, 10}}};

// Finishing options turn the second delivery flag off when all three flags are set.
void DropSecondDeliveryFlag(DriverDevMode* devmode) {
  if (devmode->IRTAv != 0 && devmode->FoldedAv != 0 && devmode->CDTAv != 0) devmode->CDTAv = 0;
}

}  // namespace

void DecodeParameterText(std::u16string& text) { text = LowerParameterString(text); }

void SetJobInfoValue(DriverDevMode* devmode, int settingId, std::int32_t value) {
  DEVMODEW& pub = devmode->dmPublic;
  switch (settingId) {
    case 6182:
      devmode->Copy = static_cast<std::uint16_t>(value);
      pub.dmCopies = static_cast<short>(value);
      break;
    case 6183: pub.dmCollate = 0; break;
    case 6184: devmode->CurPaperSource = value; break;
    case 6240: pub.dmDuplex = 0; break;
    case 6248: devmode->Banner = value; break;
    case 3065: devmode->CutMethod = value; break;
    case 3070: devmode->EdgeLeadVal = value; break;
    case 3071: devmode->EdgeTrailVal = value; break;
    case 6196: devmode->DoubleScale = static_cast<double>(static_cast<std::uint32_t>(value)); break;
    case 3067: devmode->Alignment = value; break;
    case 3080: devmode->Rotation = value; break;
    case 9050: devmode->PrintContent = value; break;
    case 6203: devmode->Quality = value; break;
    case 6275: devmode->FoldedAv = value; break;
    case 3180:
    case 6277: devmode->BindingEdge = value; break;
    case 3171:
    case 6276: DropSecondDeliveryFlag(devmode); break;
    case 3170: devmode->FoldMethod = value; break;
    case 3163:
      if (value == kFullFoldValue) devmode->FoldOption = kFullFoldOption;
      break;
    case 3164:
      for (const DeliveryChoice& choice : kDeliveryChoices)
        if (choice.value == value) devmode->DeliveryOption = choice.option;
      break;
    default: break;
  }
}

int ApplyJobInfoValues(const std::u16string& text, DriverDevMode* devmode) {
  const CXMLManagment store(text);
  for (const int settingId : kJobInfoSettings) {
    std::int32_t value = 0;
    if (store.GetInt(CXMLManagment::IntToString(settingId), value)) SetJobInfoValue(devmode, settingId, value);
  }
  return 1;
}

DLLEXPORT int GetDevModeValueForJobInfo(LPCWSTR text, DriverDevMode* devmode) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!devmode) return 1;
  std::u16string values = TextOrOwnString(text);
  DecodeParameterText(values);
  return ApplyJobInfoValues(values, devmode);
}

DLLEXPORT int GetMediaID(HANDLE printer, int index, LPWSTR name) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (index <= 0 || !name) return 0;
  LoadedDescription description;
  if (!description.get()) return 0;
  CUiDefinition(printer, description.get()).LoadChecked(TRUE, TRUE);
  const PrinterDescription& d = *description.get();
  if (!d.MediaList || index - 1 >= d.MSrcNum) return 0;
  const auto& entry = d.MediaList[index - 1];
  const std::size_t length =
      std::find(entry.Name, entry.Name + std::min(std::size(entry.Name), kMediaNameChars - 1), u'\0') - entry.Name;
  std::copy_n(entry.Name, length, name);
  name[length] = u'\0';
  return 1;
}

DLLEXPORT int GetFolderFromRegistry(HANDLE printer) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  DebugTrace("----->GetFolderFromRegistry call");
  LoadedDescription description;
  if (!description.get()) return 0;
  CUiDefinition(printer, description.get()).Load(FALSE, TRUE);
  return description.get()->FinisherDefault;
}

DLLEXPORT int DefineTemplates(HANDLE printer) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return CRegistryOperations(printer).CreateDefaultProfiles();
}

DLLEXPORT int GetEndUserName(HANDLE printer, LPWSTR name) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!name) return 0;
  return CRegistryOperations(printer).GetUserName(name);
}

DLLEXPORT void GetPrinterOptionsFromDefinition(HANDLE printer, int* backchannel, int* finishers, int* colour,
                                               int* feeds) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  DebugTrace("----->GetPrinterOptionsFromDefinition call");
  LoadedDescription description;
  CRegistryOperations store(printer);
  const bool read = description.get() && ReadFullDescription(&store, description.get(), 0);
  const PrinterDescription* d = read ? description.get() : nullptr;
  if (backchannel) *backchannel = d ? d->BackChAv : 0;
  if (finishers) *finishers = d ? d->FinisherAv : 0;
  if (colour) *colour = d ? d->ColAv : 0;
  if (feeds) *feeds = d ? d->MaxNbOfFeeds : 0;
}

int ConvertDisplayValue(int value, int /*minimumFlag*/, int /*unitFlag*/) { return value; }

int ReleaseTwoStrings(const WCHAR* /*first*/, const WCHAR* /*second*/) { return 1; }
