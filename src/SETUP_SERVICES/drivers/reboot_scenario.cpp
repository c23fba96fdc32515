// Whether driver files that an installation or a removal replaces are in use, so that the processes holding
// them must stop first.

#include "drivers/driver_services.h"
#include "package/inf_reader.h"
#include "package/inf_texts.h"
#include "package/no_memory.h"
#include "package/package_services.h"
#include "system/system_services.h"
#include "version_text.h"

bool CDriverServices::CheckPreventRebootScenario(const WCHAR* infPath, std::uint8_t removal) {
  lastError_ = kDriverNoError;
  // Without the system's architecture the check goes on for the package's own and the x86 environment.
  const std::int32_t architecture = SystemArchitecture().value_or(0);
  if (!infPath || !*infPath) {
    lastError_ = kDriverMissingArgument;
    return false;
  }
  return AnswerUnlessOutOfMemory(lastError_, [&] {
    CPackageServices packages;
    Owned<ValueList<CModel>> models;
    {
      const OpenInfFile inf(infPath);
      models = inf.IsOpen() ? packages.BuildModelList(inf.Handle(), architecture) : nullptr;
      if (!models) {
        PackageFailure(inf.IsOpen() ? packages.GetLastError() : kPackageInfNotOpened);
        return false;
      }
    }
    const auto installed = EnumerateDrivers(architecture);
    if (!installed) return false;
    CSystemServices system;
    bool inUse = false;
    for (const InstalledDriver& driver : *installed) {
      IModel* model = ModelNamed(*models, driver.name);
      if (!model) continue;
      if (system.IsFileLocked(driver.driverPath.c_str())) {
        inUse = true;
      } else if (removal) {
        inUse = system.IsFileLocked(driver.configFile.c_str()) || inUse;
      } else {
        // An installation replaces the configuration file only with a newer one.
        const auto record = packages.BuildDriverInfo(infPath, model->GetModelId(), architecture);
        const VersionRecord packaged =
            record ? FileVersionOf(TextOrEmpty(record->Info().pConfigFile)) : VersionRecord{};
        if (CompareVersionRecords(FileVersionOf(driver.configFile), packaged) < 0) {
          inUse = system.IsFileLocked(driver.configFile.c_str()) || inUse;
        }
      }
    }
    return inUse;
  });
}
