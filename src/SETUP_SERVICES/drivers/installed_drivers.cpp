// The drivers the spooler has installed: those of the package's models, those of a whole environment, and
// the package's drivers that printers use or not.

#include "catalogue_lookup.h"
#include "drivers/driver_services.h"
#include "package/driver_info_record.h"
#include "package/inf_reader.h"
#include "package/inf_texts.h"
#include "package/no_memory.h"
#include "package/package_services.h"
#include "ports/port_names.h"
#include "ports/spooler_listing.h"
#include "printers/printer_services_class.h"
#include "spooler/winspool.h"

namespace {

// The spooler's level 6 driver records.
constexpr DWORD kDriverLevel = 6;

// A configuration file's name without its folder, lower-cased, as the two sides compare it.
std::u16string ConfigName(std::u16string_view path) {
  // Only the part after the last backslash is kept, so "C:\Drivers\CFG.DLL" and "cfg.dll" compare
  // equal; a path with no backslash is taken whole.
  const std::size_t slash = path.rfind(u'\\');
  return LowerCase(std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1)));
}

// True when any printer's driver name equals driverName exactly, case included; printers without a
// driver name never match, and an empty list gives false.
bool NamedByPrinter(IPrinterList& printers, const WCHAR* driverName) {
  for (std::int32_t index = 0; index < printers.GetCount(); ++index) {
    const WCHAR* name = printers.GetAt(index)->GetDriverName();
    if (name && driverName && std::u16string_view(name) == driverName) return true;
  }
  return false;
}

}  // namespace

// Architecture 0 is listed as 1, the x86 environment. A spooler listing that cannot be read sets
// the last error and yields no list; a readable but empty one yields an empty vector. Success
// leaves the last error as it was.
std::optional<std::vector<InstalledDriver>> CDriverServices::EnumerateDrivers(std::int32_t architecture) {
  std::u16string environment = DriverEnvironment(architecture == 0 ? 1 : architecture);
  const SpoolerListing listing = ListFromSpooler([&](LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
    return EnumPrinterDriversW(nullptr, environment.data(), kDriverLevel, buffer, size, needed, returned);
  });
  if (listing.Unreadable()) {
    lastError_ = kDriverSpoolerUnreadable;
    return std::nullopt;
  }
  const auto* records = listing.Records<DRIVER_INFO_6W>();
  std::vector<InstalledDriver> drivers;
  for (DWORD index = 0; index < listing.count; ++index) {
    // Null fields of a record become TextOrEmpty's value, so later comparisons and c_str calls
    // never meet a null pointer.
    drivers.push_back({TextOrEmpty(records[index].pName), TextOrEmpty(records[index].pDriverPath),
                       TextOrEmpty(records[index].pConfigFile)});
  }
  return drivers;
}

Owned<ValueList<CDriver>> CDriverServices::PackageDrivers(const WCHAR* infPath, std::int32_t architecture) {
  lastError_ = kDriverNoError;
  if (!infPath || !*infPath) {
    lastError_ = kDriverMissingArgument;
    return nullptr;
  }
  // A single-platform package always lists its own architecture's models, whatever the caller asks
  // for; a multi-platform one lists the caller's.
  return AnswerUnlessOutOfMemory(lastError_, [&]() -> Owned<ValueList<CDriver>> {
    CPackageServices packages;
    const Owned<IPackage> package(packages.ExtractPackageInformation(infPath));
    if (!package) return PackageFailure(packages.GetLastError());
    Owned<ValueList<CModel>> models;
    {
      const OpenInfFile inf(infPath);
      if (!inf.IsOpen()) return PackageFailure(kPackageInfNotOpened);
      models = packages.BuildModelList(inf.Handle(), package->IsMultiPlatform() ? architecture
                                                                                 : package->GetArchitecture());
      if (!models) return PackageFailure(packages.GetLastError());
    }
    // The environment follows the caller's architecture even for a single-platform package, with 0
    // meaning x86.
    const auto installed = EnumerateDrivers(architecture);
    if (!installed) return nullptr;
    Owned<ValueList<CDriver>> drivers(ValueList<CDriver>::Make());
    if (!drivers) return NoMemory();
    for (const InstalledDriver& installedDriver : *installed) {
      IModel* model = ModelNamed(*models, installedDriver.name);
      // Installed drivers whose name is no model of the package are skipped, so the result holds
      // only this package's drivers.
      if (!model) continue;
      CDriver driver;
      const auto record = packages.BuildDriverInfo(infPath, model->GetModelId(), architecture);
      // The mismatch is set only when the package's driver record could be built and its
      // configuration file name differs; without a record the driver counts as matching.
      driver.SetConfigFileMismatch(record && ConfigName(TextOrEmpty(record->Info().pConfigFile)) !=
                                                 ConfigName(installedDriver.configFile));
      // A driver with no version DLL keeps its default version and file version.
      if (const auto versionDll = VersionDllOf(installedDriver.driverPath)) {
        driver.SetVersion(FileVersionOf(*versionDll, u"ProductVersion"));
        driver.SetFileVersion(FileVersionOf(*versionDll));
      }
      driver.SetName(installedDriver.name.c_str());
      // The model id comes from the installed driver's name, not from the matched model.
      driver.SetModelId(ModelIdOfDriverName(installedDriver.name.c_str()));
      driver.SetDriverPath(installedDriver.driverPath.c_str());
      driver.SetArchitecture(architecture);
      drivers->Add(driver);
    }
    return drivers;
  });
}

IDriverList* CDriverServices::GetInstalledDrivers(const WCHAR* infPath, std::int32_t architecture) {
  // Ownership passes to the caller, who frees the list with its Release.
  return PackageDrivers(infPath, architecture).release();
}

bool CDriverServices::ListEnvironmentDrivers(ValueList<CDriver>& drivers, std::int32_t architecture) {
  lastError_ = kDriverNoError;
  // Unlike EnumerateDrivers, 0 is refused here rather than read as x86.
  if (architecture == 0) {
    lastError_ = kDriverMissingArgument;
    return false;
  }
  // Drivers are appended to the caller's list without filtering by package; a failed enumeration
  // returns false before any are added.
  return AnswerUnlessOutOfMemory(lastError_, [&] {
    const auto installed = EnumerateDrivers(architecture);
    if (!installed) return false;
    for (const InstalledDriver& installedDriver : *installed) {
      CDriver driver;
      driver.SetName(installedDriver.name.c_str());
      driver.SetModelId(ModelIdOfDriverName(installedDriver.name.c_str()));
      driver.SetDriverPath(installedDriver.driverPath.c_str());
      driver.SetArchitecture(architecture);
      drivers.Add(driver);
    }
    return true;
  });
}

Owned<ValueList<CDriver>> CDriverServices::DriversByUse(const WCHAR* infPath, bool used) {
  lastError_ = kDriverNoError;
  // Without the system's architecture the answer is null.
  const auto architecture = SystemArchitecture();
  if (!architecture) return nullptr;
  return AnswerUnlessOutOfMemory(lastError_, [&]() -> Owned<ValueList<CDriver>> {
    CPrinterServices printerServices;
    const Owned<IPrinterList> printers(printerServices.GetInstalledPrinters(infPath));
    if (!printers) return PrinterFailure(printerServices.GetLastError());
    const Owned<IPrinterList> connections(printerServices.GetPrintersFromPnP(infPath));
    if (!connections) return PrinterFailure(printerServices.GetLastError());
    // The package's drivers of the system's environment, as GetInstalledDrivers would list them.
    const Owned<ValueList<CDriver>> installed = PackageDrivers(infPath, *architecture);
    if (!installed) return nullptr;
    Owned<ValueList<CDriver>> chosen(ValueList<CDriver>::Make());
    if (!chosen) return NoMemory();
    for (std::int32_t index = 0; index < installed->GetCount(); ++index) {
      auto* driver = static_cast<CDriver*>(installed->GetAt(index));
      const bool inUse =
          NamedByPrinter(*printers, driver->GetName()) || NamedByPrinter(*connections, driver->GetName());
      // Each installed driver lands in exactly one of the two answers: with used false only
      // drivers no printer names, with used true only the others.
      if (inUse == used) chosen->Add(*driver);
    }
    return chosen;
  });
}

IDriverList* CDriverServices::GetOrphanDrivers(const WCHAR* infPath) { return DriversByUse(infPath, false).release(); }

IDriverList* CDriverServices::GetRelevantDrivers(const WCHAR* infPath) { return DriversByUse(infPath, true).release(); }
