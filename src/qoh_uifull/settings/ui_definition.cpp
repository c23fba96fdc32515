#include "settings/ui_definition.h"

#include "settings/acquired_merge.h"
#include "settings/delivery_options.h"
#include "settings/description_appends.h"
#include "settings/model_defaults.h"
#include "settings/registry_operations.h"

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

}  // namespace

CUiDefinition::CUiDefinition(HANDLE printer, PrinterDescription* description)
    : printer_(printer), description_(description) {}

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

void CUiDefinition::Reload() {
  mode_ = 0;
  ApplyGeneralModelDefaults(*description_);
  CRegistryOperations store(printer_);
  ReadFullDescription(&store, description_, FALSE);
}
