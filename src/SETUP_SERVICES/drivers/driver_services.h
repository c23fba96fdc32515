#pragma once
// The driver services over the spooler's "Windows NT x86" and "Windows x64" environments. Each operation
// asks the spooler and reads the INF file again; other services are used as temporary instances.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "driver.h"
#include "model.h"
#include "interfaces/driver_services.h"
#include "package/owned_value.h"
#include "value_list.h"
#include "version_record.h"

// The numbers GetLastError of the driver services answers.
enum DriverServicesError : std::int32_t {
  kDriverNoError = 0,
  kDriverMissingArgument = 1,
  kDriverNoMemory = 2,
  kDriverNotAdministrator = 3,
  kDriverSpoolerUnreadable = 4,  // the driver folder or the list of installed drivers
  kDriverDowngrade = 5,
  kDriverNotAdded = 6,
  kDriverNotDeleted = 7,
  kDriverPackageFailed = 8,
  kDriverSystemFailed = 9,
  kDriverPrinterFailed = 10,
};

// A driver as EnumPrinterDriversW lists it at level 6, with the texts these services read.
struct InstalledDriver {
  std::u16string name;
  std::u16string driverPath;
  std::u16string configFile;
};

// The subfolders of the driver folder's version folder and the files in them: a spooler that cannot replace
// files in use puts the new ones there, so a rise means that Windows must restart.
struct DriverFolderCounts {
  std::uint32_t folders = 0;
  std::uint32_t files = 0;
};

class CDriverServices final : public IDriverServices {
 public:
  std::int32_t GetLastError() override { return lastError_; }
  IDriverList* GetInstalledDrivers(const WCHAR* infPath, std::int32_t architecture) override;
  IDriverList* GetOrphanDrivers(const WCHAR* infPath) override;
  IDriverList* GetRelevantDrivers(const WCHAR* infPath) override;
  bool CheckPreventRebootScenario(const WCHAR* infPath, std::uint8_t removal) override;
  std::int32_t CheckUpgradeScenario(const WCHAR* infPath, std::int32_t architecture) override;
  std::int32_t InstallDriver(const WCHAR* infPath, std::int32_t modelId, std::int32_t architecture,
                             std::uint8_t force) override;
  std::int32_t RemoveDriver(const WCHAR* infPath, std::int32_t modelId, std::int32_t architecture) override;

  // For the printer services: every driver of the architecture's environment, whatever its package, with
  // name, model id, driver path and architecture. False with the last error set when it cannot be read.
  bool ListEnvironmentDrivers(ValueList<CDriver>& drivers, std::int32_t architecture);

 private:
  // The drivers of an environment; none with the last error set (kDriverNoMemory, kDriverSpoolerUnreadable).
  std::optional<std::vector<InstalledDriver>> EnumerateDrivers(std::int32_t architecture);
  // The system's architecture (1 or 2); none with kDriverSystemFailed and the system services' number kept.
  std::optional<std::int32_t> SystemArchitecture();
  // The system's Windows version code and architecture; none as SystemArchitecture.
  bool ReadSystem(std::int32_t& osVersion, std::int32_t& architecture);
  // Whether the caller may install: false with kDriverSystemFailed or kDriverNotAdministrator.
  bool CallerIsAdministrator();
  // The installed drivers of the package's models in the architecture's environment; null with the last error.
  Owned<ValueList<CDriver>> PackageDrivers(const WCHAR* infPath, std::int32_t architecture);
  // The package's drivers of the system's environment that a printer uses (`used`) or that none uses.
  Owned<ValueList<CDriver>> DriversByUse(const WCHAR* infPath, bool used);
  // Each sets the last error (and the inner field of the service that failed) and answers null.
  std::nullptr_t PackageFailure(std::int32_t packageError);
  std::nullptr_t PrinterFailure(std::int32_t printerError);
  std::nullptr_t NoMemory();
  // The package's file versions, each once, in the order of the models; none when they cannot be read.
  std::optional<std::vector<VersionRecord>> CollectPackageVersions(const WCHAR* infPath, std::int32_t architecture);
  // The distinct file versions of the drivers an upgrade replaces; none with the last error set.
  std::optional<std::vector<VersionRecord>> InstalledVersions(const WCHAR* infPath, std::int32_t architecture,
                                                              std::int32_t systemArchitecture);
  // The file version of the version DLL in the driver folder of the system's environment; 0.0.0.0 when that
  // file has none or the folder cannot be had (the last error then says why).
  VersionRecord DriverFolderVersion();
  // Raises the counts by the driver folder's subfolders and their files; false with the last error set.
  bool SnapshotDriverFolder(DriverFolderCounts& counts);
  // The driver folder's counts; none with the last error set when they cannot be had.
  std::optional<DriverFolderCounts> CountDriverFolder();
  // The driver folder of the system's environment; none with the last error set.
  std::optional<std::u16string> DriverFolder();

  std::int32_t lastError_ = 0;
  std::int32_t packageError_ = 0;
  std::int32_t systemError_ = 0;
  std::int32_t printerError_ = 0;
};

// The first model of the list whose name is exactly the driver's name (letter case counts); null when none is.
IModel* ModelNamed(ValueList<CModel>& models, const std::u16string& name);
// The version DLL beside a driver file: its path lower-cased and cut before the first ".dll", then
// "id.dll"; none for a path without ".dll".
std::optional<std::u16string> VersionDllOf(std::u16string_view driverFile);
// The "FileVersion" (or "ProductVersion") of a file's version resource; 0.0.0.0 when it cannot be read.
VersionRecord FileVersionOf(const std::u16string& file, const WCHAR* valueName = u"FileVersion");
