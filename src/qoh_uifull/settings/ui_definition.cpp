#include "settings/ui_definition.h"

#include <cstring>
#include <memory>

#include "base/modules.h"
#include "entry/accounting_module.h"
#include "entry/job_info_exports.h"
#include "entry/module_paths.h"
#include "entry/printer_helpers.h"
#include "settings/acquired_merge.h"
#include "settings/definition_keys.h"
#include "settings/delivery_options.h"
#include "settings/description_appends.h"
#include "settings/description_lists.h"
#include "settings/model_defaults.h"
#include "settings/plot_devmode.h"
#include "settings/registry_operations.h"
#include "settings/registry_store_helpers.h"

namespace {

// The merge's reads, answered by the settings store of the printer.
class RegistryAcquiredReads : public AcquiredInformationStore {
 public:
  explicit RegistryAcquiredReads(HANDLE printer) : store_(printer) {}
  int ReadPrinterConfiguration(PrinterConfiguration* configuration) override {
    return store_.ReadPrinterConfiguration(configuration);
  }
  int ReadUserUpdatePolicy(std::int32_t* policy) override { return store_.ReadUserUpdatePolicy(policy); }
  int ReadPrinterHost(WCHAR* host, int allUsers) override { return store_.ReadPrinterHost(host, allUsers); }
  int ReadAcquiredInformation(BackchannelConnectionOut* record, int allUsers) override {
    return store_.ReadAcquiredInformation(record, allUsers);
  }

 private:
  CRegistryOperations store_;
};

// The printer update step of this system: it changes nothing and answers 1.
std::int32_t RunPrinterUpdate(PrinterDescription& /*description*/, std::int32_t /*mode*/, std::int32_t /*updateMode*/,
                              HANDLE /*printer*/, const std::u16string& /*text1*/, const std::u16string& /*text2*/) {
  return 1;
}

// The value UpdateMarker takes when the update step left the description as it was.
constexpr std::int32_t kUpdatedFromDefinition = 4;
constexpr DWORD kServerNameBytes = 300;
constexpr std::int32_t kUserDefaultWritten = 2;

void WriteUserCopy(HANDLE printer, const PrinterDescription& description) {
  CRegistryOperations store(printer);
  WCHAR keyName[100];
  if (store.GetUserKeyName(keyName) && *keyName) {
    store.WriteUserDescriptionCopy(registry_store::PerUserPath(keyName), &description);
  }
}

}  // namespace

CUiDefinition::CUiDefinition(HANDLE printer, PrinterDescription* description)
    : printer_(printer), description_(description) {}

CUiDefinition::CUiDefinition(HANDLE printer, PrinterDescription* description, std::int32_t modeValue,
                             std::int32_t* updateStatus, std::int32_t* holderMode, std::int32_t modelCode,
                             std::int32_t updateMode)
    : printer_(printer), description_(description), mode_(modeValue) {
  PrinterDescription& d = *description_;
  d.DrVer = modelCode;
  const std::int32_t stateWord = d.AcqStateWord;
  ApplyAlternateModelDefaults(d, TRUE);
  CRegistryOperations store(printer_);
  ReadFullDescription(&store, description_, FALSE);
  status_ = kLoadUnderWay;
  const LONG userCopy = store.ReadUserDescriptionStatus(TRUE, description_);
  const std::int32_t updated = UpdateFromPrinter(updateMode);
  if (updateStatus) *updateStatus = updated;
  BuildDeliveryOptionList(d, TRUE);
  if (updated == 1) d.UpdateMarker = kUpdatedFromDefinition;
  if (updated == kDescriptionReplaced) {
    RefreshReplacedDescription();
    if (userCopy == kNoUserDescription && holderMode && d.ColAvCopy) {
      auto devMode = std::make_unique<DriverDevMode>();
      std::memset(static_cast<void*>(devMode.get()), 0, sizeof(DriverDevMode));
      CPlotDevMode().FillDefaults(printer_, devMode.get(), FALSE, nullptr, 0);
      SetUserDefaultDevMode(printer_, &devMode->dmPublic);
      *holderMode = kUserDefaultWritten;
    }
  }
  WCHAR server[kServerNameBytes / sizeof(WCHAR)];
  store.GetServerName(server, sizeof server);
  registry_store::CopyTerminated(server, d.AcqHostText, std::size(d.AcqHostText));
  QueryAccountingModule(printer_, d.AcqHostText, &d.AcqAccountingEnabled);
  d.AcqAccountingAvailable = d.AcqAccountingEnabled;
  d.AcqStateWord = stateWord;
}

BOOL CUiDefinition::Load(BOOL withMedia, BOOL withAcquired) {
  PrinterDescription& d = *description_;
  ApplyGeneralModelDefaults(d);
  {
    CRegistryOperations store(printer_);
    ReadFullDescription(&store, description_, withMedia);
  }
  BOOL result = TRUE;
  if (withAcquired) {
    RegistryAcquiredReads reads(printer_);
    result = MergeAcquiredInformation(d, printer_, withMedia, reads);
  }
  BuildDeliveryOptionList(d, FALSE);
  AppendShortEdgeRotation(d, d.SFisrst);
  CompleteColourModes(d);
  return result;
}

BOOL CUiDefinition::LoadForModel(std::int32_t modeValue, std::int32_t modelCode, BOOL withMedia) {
  mode_ = modeValue;
  description_->DrVer = modelCode;
  return Load(withMedia, TRUE);
}

BOOL CUiDefinition::LoadChecked(BOOL withMedia, BOOL withAcquired) {
  PrinterDescription& d = *description_;
  const std::int32_t validDev = ReadValidDevKey(printer_);
  d.DrVer = ReadModelCode(printer_);
  if (!validDev) {
    Load(withMedia, withAcquired);
    return FALSE;
  }
  status_ = kLoadUnderWay;
  ApplyAlternateModelDefaults(d, TRUE);
  CRegistryOperations store(printer_);
  ReadFullDescription(&store, description_, withMedia);
  const LONG userCopy = store.ReadUserDescriptionStatus(withMedia, description_);
  BuildDeliveryOptionList(d, TRUE);
  return userCopy == ERROR_SUCCESS ? TRUE : FALSE;
}

void CUiDefinition::LoadFromPrinterModel() {
  PrinterDescription& d = *description_;
  mode_ = 1;
  status_ = kLoadUnderWay;
  d.DrVer = ReadModelCode(printer_);
  ApplyAlternateModelDefaults(d, TRUE);
  CRegistryOperations store(printer_);
  ReadFullDescription(&store, description_, FALSE);
  if (store.ReadUserDescriptionStatus(TRUE, description_) == kNoUserDescription) {
    const std::int32_t updated = UpdateFromPrinter(0);
    if (updated == 0 || updated == kDescriptionReplaced || updated == kLoadUnderWay) {
      RefreshReplacedDescription();
    }
  }
  BuildDeliveryOptionList(d, TRUE);
}

// The texts themselves go with the strings; the check before is the loader's own.
CUiDefinition::~CUiDefinition() { ReleaseTwoStrings(text1.c_str(), text2.c_str()); }

std::int32_t CUiDefinition::UpdateFromPrinter(std::int32_t updateMode) {
  auto scratch = std::make_unique<PrinterDescription>();
  std::memcpy(static_cast<void*>(scratch.get()), description_, sizeof(PrinterDescription));
  const std::int32_t status = RunPrinterUpdate(*scratch, mode_, updateMode, printer_, text1, text2);
  std::int32_t firstWord = 0;
  std::int32_t scratchFirstWord = 0;
  std::memcpy(&firstWord, description_, sizeof firstWord);
  std::memcpy(&scratchFirstWord, scratch.get(), sizeof scratchFirstWord);
  if (scratchFirstWord == firstWord) return status;
  // The scratch record owns the update's lists from here; the description's own go first.
  FreeDescriptionLists(*description_);
  std::memcpy(static_cast<void*>(description_), scratch.get(), sizeof(PrinterDescription));
  status_ = kDescriptionReplaced;
  return kDescriptionReplaced;
}

void CUiDefinition::RefreshReplacedDescription() {
  PrinterDescription& d = *description_;
  CompleteColourModes(d);
  AppendShortEdgeRotation(d, d.SFisrst);
  WriteUserCopy(printer_, d);
}

void CUiDefinition::Reload() {
  mode_ = 0;
  ApplyGeneralModelDefaults(*description_);
  CRegistryOperations store(printer_);
  ReadFullDescription(&store, description_, FALSE);
}

int CUiDefinition::QueryAccountingModule(HANDLE printer, const WCHAR* host, std::int32_t* enabled) {
  CString path;
  if (!GetDriverModulePath(path, kAccountingModule)) return 1;
  HMODULE module = LoadLibraryW(path.GetString());
  if (!module) return 1;
  int result = 1;
  if (const auto call = reinterpret_cast<PFN_IsAccountingEnabled>(GetProcAddress(module, "IsAccountingEnabled"))) {
    result = call(printer, host, enabled);
  }
  FreeLibrary(module);
  return result;
}
