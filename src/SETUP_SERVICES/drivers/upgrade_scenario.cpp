// Whether installing the package upgrades the drivers there, installs them plainly, or would downgrade them,
// by the file versions of the drivers' version DLLs.

#include <algorithm>

#include "drivers/driver_services.h"
#include "package/inf_texts.h"
#include "package/no_memory.h"
#include "package/package_services.h"
#include "version_text.h"

namespace {

constexpr std::int32_t kUpgrade = 1;
constexpr std::int32_t kPlainInstallation = 2;
constexpr std::int32_t kNoInstallation = 0;

void AddOnce(std::vector<VersionRecord>& versions, const VersionRecord& version) {
  const bool known = std::any_of(versions.begin(), versions.end(), [&](const VersionRecord& collected) {
    return CompareVersionRecords(collected, version) == 0;
  });
  if (!known) versions.push_back(version);
}

}  // namespace

std::optional<std::vector<VersionRecord>> CDriverServices::CollectPackageVersions(const WCHAR* infPath,
                                                                                 std::int32_t architecture) {
  CPackageServices packages;
  const Owned<IModelList> models(packages.GetModelList(infPath, architecture));
  if (!models) return std::nullopt;
  std::vector<VersionRecord> versions;
  for (std::int32_t index = 0; index < models->GetCount(); ++index) {
    const auto record = packages.BuildDriverInfo(infPath, models->GetAt(index)->GetModelId(), architecture);
    if (!record) return std::nullopt;
    const std::u16string driverFile = TextOrEmpty(record->Info().pDriverPath);
    AddOnce(versions, FileVersionOf(VersionDllOf(driverFile).value_or(driverFile)));
  }
  return versions;
}

std::optional<std::vector<VersionRecord>> CDriverServices::InstalledVersions(const WCHAR* infPath,
                                                                            std::int32_t architecture,
                                                                            std::int32_t systemArchitecture) {
  // On the system's own side only the drivers that printers use are replaced.
  const Owned<ValueList<CDriver>> drivers = architecture == systemArchitecture
                                                ? DriversByUse(infPath, true)
                                                : PackageDrivers(infPath, architecture);
  if (!drivers) return std::nullopt;
  std::vector<VersionRecord> versions;
  for (std::int32_t index = 0; index < drivers->GetCount(); ++index) {
    AddOnce(versions, drivers->GetAt(index)->GetFileVersion());
  }
  return versions;
}

VersionRecord CDriverServices::DriverFolderVersion() {
  const auto folder = DriverFolder();
  return folder ? FileVersionOf(*folder + u"\\3\\jivfykid.dll") : VersionRecord{};
}

std::int32_t CDriverServices::CheckUpgradeScenario(const WCHAR* infPath, std::int32_t architecture) {
  if (architecture == 0) return kNoInstallation;
  // Each check answers for itself: a downgrade an earlier check found is not this one's.
  lastError_ = kDriverNoError;
  return AnswerUnlessOutOfMemory(lastError_, [&]() -> std::int32_t {
    const auto packageVersions = CollectPackageVersions(infPath, architecture);
    if (!packageVersions) {
      lastError_ = kDriverPackageFailed;
      return kNoInstallation;
    }
    const auto systemArchitecture = SystemArchitecture();
    if (!systemArchitecture) return kNoInstallation;
    const auto installedVersions = InstalledVersions(infPath, architecture, *systemArchitecture);
    if (!installedVersions) return kNoInstallation;
    for (const VersionRecord& installed : *installedVersions) {
      for (const VersionRecord& packaged : *packageVersions) {
        const int order = CompareVersionRecords(packaged, installed);
        if (order > 0) return kUpgrade;
        if (order < 0) {
          lastError_ = kDriverDowngrade;
          return kNoInstallation;
        }
      }
    }
    if (packageVersions->empty()) return kPlainInstallation;
    // Nothing decided: a newer version DLL in the driver folder, which another driver of the family brought,
    // still makes the package a downgrade.
    if (CompareVersionRecords(packageVersions->front(), DriverFolderVersion()) < 0) {
      lastError_ = kDriverDowngrade;
      return kNoInstallation;
    }
    return kPlainInstallation;
  });
}
