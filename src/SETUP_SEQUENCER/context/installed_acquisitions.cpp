// What of the package is installed already: its published packages, its drivers of both architectures and
// the printers that use them.

#include "base/strings.h"
#include "context/context_lists.h"
#include "context/setup_context.h"
#include "driver_services.h"
#include "logging/setup_log.h"
#include "printer_services.h"
#include "records/driver_record.h"
#include "records/model.h"
#include "records/package.h"
#include "records/printer_record.h"
#include "records/service_access.h"
#include "records/version_order.h"

namespace {

// Architecture codes compared with m_eOsArchitecture and passed to GetInstalledDrivers, and the
// setup mode code compared with m_eSetupMode.
constexpr std::int32_t kx86 = 1;
constexpr std::int32_t kx64 = 2;
constexpr std::int32_t kInstallation = 1;

// The INF path the services know the package by: the published one once it is published.
const std::u16string& PackagePath(const CPackage& package) {
  return package.m_bPublished ? package.m_strPublishedInfPath : package.m_strSourceInfPath;
}

// The same model in two packages' lists (an x86 and an x64 list hold copies of their own). A driver outside
// its list has no known model, and an unknown model matches none.
bool SameModel(const CModel* one, const CModel* other) {
  // A null model on either side never matches, so two drivers that both lack a model are not the
  // same model.
  if (!one || !other) return false;
  return one->m_nModelId == other->m_nModelId && one->m_strName == other->m_strName;
}

}  // namespace

// Keeps the listing's outcome in m_bPackagesUnlisted: 1 when the list could not be read, 0 when it
// was, so later steps can tell an empty list from an unread one.
bool CSetupContext::AcquireInstalledPackages() {
  const bool listed = ListInstalledPackages();
  m_bPackagesUnlisted = listed ? 0 : 1;
  return listed;
}

// Every failure before PrepareRecordList returns without touching m_pInstalledPackages, so the
// list from an earlier call stays as it was.
bool CSetupContext::ListInstalledPackages() {
  if (!m_pLocalPackage) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"AcquireInstalledPackages::the reference local package is missing!");
    return false;
  }
  ISetupServices* root = SetupServicesRoot();
  if (!root) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"AcquireInstalledPackages::No services available");
    return false;
  }
  IPackageServices* packages = root->GetIPackageServices();
  if (!packages) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"ISetupServices::GetIPackageServices FAILED to be loaded");
    return false;
  }
  Released<IPackageList> installed(packages->GetInstalledPackageList());
  if (!installed) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"ISetupServices::GetInstalledPackageList FAILED with error:%d",
             packages->GetLastError());
    return false;
  }
  // The record list is prepared only after the services have answered with a list.
  if (!PrepareRecordList(m_pInstalledPackages, m_pLogBinding)) return false;
  if (installed->GetCount() > 0) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"AcquireInstalledPackages::Found %d package(s) installed:",
             installed->GetCount());
  } else {
    SetupLog(m_pLogBinding, kLogAdvanced, u"AcquireInstalledPackages::No package installed!");
  }
  // The binding is replaced whole, root and log together, before any record is built from a
  // service item.
  CPackage::Binding() = RecordBinding{root, m_pLogBinding};
  ForEachServiceItem(installed.get(), [&](IPackage* package) {
    // Only packages of the local package's family are kept; a package of family 3 is skipped when
    // the local package's family is 2.
    if (package->GetFamily() != m_pLocalPackage->m_nFamily) return;
    CPackage record(package);
    // Every package the services list is marked published, and its published INF path is the one
    // logged.
    record.m_bPublished = 1;
    record.m_bListed = 1;
    SetupLog(m_pLogBinding, kLogAdvanced, u"\t *%s", record.m_strPublishedInfPath);
    m_pInstalledPackages->Append(record);
  });
  return true;
}

// Resolving needs AcquireInstalledPackages first: without an installed list nothing is changed.
// Each input package is matched first by its INF path, then by version and platform flags, and
// keeps the published path of the match or an empty path.
void CSetupContext::ResolvePublishedPackages() {
  for (CPackage* input : {m_pCurrentPackagex86, m_pCurrentPackagex64}) {
    // Null inputs are skipped, and a missing installed list leaves every published path untouched.
    if (!input || !m_pInstalledPackages) continue;
    // An input package that is none of the product's (gone, or another's file at its path) stands for none.
    if (input->m_nFamily != m_eProduct) {
      input->m_strPublishedInfPath.clear();
      continue;
    }
    // A published path already set (a removal copies its source path there) is preferred over the
    // source path.
    const std::u16string given =
        input->m_strPublishedInfPath.empty() ? input->m_strSourceInfPath : input->m_strPublishedInfPath;
    const CPackage* listed = m_pInstalledPackages->FindIf([&](const CPackage& installed) {
      // Paths are compared without regard to case, so "OEM12.INF" matches "oem12.inf".
      return lstrcmpiW(installed.m_strPublishedInfPath.c_str(), given.c_str()) == 0;
    });
    // When no listed package has the path, the first one with the same driver version and the same
    // multi-platform, x86 and x64 flags is taken instead.
    if (!listed) {
      listed = m_pInstalledPackages->FindIf([&](const CPackage& installed) {
        return SameVersion(installed.m_DriverVersion, input->m_DriverVersion) &&
               installed.m_bMultiPlatform == input->m_bMultiPlatform &&
               installed.m_bCoversx86 == input->m_bCoversx86 && installed.m_bCoversx64 == input->m_bCoversx64;
      });
    }
    // Logged only when the match was found under another path than the one given.
    if (listed && lstrcmpiW(listed->m_strPublishedInfPath.c_str(), given.c_str()) != 0) {
      SetupLog(m_pLogBinding, kLogAdvanced, u"ResolvePublishedPackages::%s is published as %s", given,
               listed->m_strPublishedInfPath);
    }
    // No match leaves the path empty, so the input stands for no published package.
    input->m_strPublishedInfPath = listed ? listed->m_strPublishedInfPath : std::u16string();
  }
}

// Keeps the listing's outcome in m_bDriversUnlisted: 1 when the drivers could not be listed, 0
// when they were.
bool CSetupContext::AcquireInstalledDrivers() {
  const bool listed = ListInstalledDrivers();
  m_bDriversUnlisted = listed ? 0 : 1;
  return listed;
}

bool CSetupContext::ListInstalledDrivers() {
  const bool installation = m_eSetupMode == kInstallation;
  // Checked in order and only the first missing need is logged; an installation needs the
  // additional package and model list, while a removal may run without them, as a uni-platform
  // removal sets both to null.
  const std::pair<bool, const char16_t*> needs[] = {
      {m_pLocalPackage != nullptr, u"AcquireInstalledDrivers()::the reference local package is missing!\nExiting"},
      {m_pLocalModelList != nullptr, u"AcquireInstalledDrivers()::the reference local model list is missing!\nExiting"},
      {!installation || m_pAdditionalPackage,
       u"AcquireInstalledDrivers()::the reference additional package is missing!\nExiting"},
      {!installation || m_pAdditionalModelList,
       u"AcquireInstalledDrivers()::the reference additional model list is missing!\nExiting"},
      {SetupServicesRoot() != nullptr, u"AcquireInstalledDrivers::No services available"},
      {m_eOsArchitecture != 0, u"CSystemInfo::ARCHITECTURE is unset"},
  };
  for (const auto& [present, line] : needs) {
    if (present) continue;
    SetupLog(m_pLogBinding, kLogAdvanced, line);
    return false;
  }
  IDriverServices* drivers = SetupServicesRoot()->GetIDriverServices();
  if (!drivers) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"ISetupServices::GetIDriverServices FAILED to be loaded");
    return false;
  }
  // Both driver lists are prepared even when no additional package will fill the other
  // architecture's list.
  if (!PrepareRecordList(m_pDriversx86, m_pLogBinding) || !PrepareRecordList(m_pDriversx64, m_pLogBinding)) {
    return false;
  }
  // Any architecture code other than x86 is handled as x64.
  const std::int32_t localArchitecture = m_eOsArchitecture == kx86 ? kx86 : kx64;
  const std::int32_t otherArchitecture = localArchitecture == kx86 ? kx64 : kx86;
  CDriverRecordList* localDrivers = localArchitecture == kx86 ? m_pDriversx86 : m_pDriversx64;
  CDriverRecordList* otherDrivers = localArchitecture == kx86 ? m_pDriversx64 : m_pDriversx86;
  CDriverRecord::Binding() = RecordBinding{SetupServicesRoot(), m_pLogBinding};

  // Queried by the published path once the package is published, else by its source path.
  const std::u16string localPath = PackagePath(*m_pLocalPackage);
  Released<IDriverList> installed(drivers->GetInstalledDrivers(localPath.c_str(), localArchitecture));
  if (!installed) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"ISetupServices[LOCAL]::GetInstalledDrivers FAILED with error:%d",
             drivers->GetLastError());
    return false;
  }
  if (installed->GetCount() > 0) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"GetInstalledDrivers[LOCAL]::Retrieved %d printer driver(s) installed:",
             installed->GetCount());
  } else {
    SetupLog(m_pLogBinding, kLogAdvanced, u"GetInstalledDrivers[LOCAL]::No printer driver retrieved!");
  }
  // Every driver installed for the local package starts as in use; the orphan list below marks the
  // ones that are not.
  ForEachServiceItem(installed.get(), [&](IDriver* driver) {
    CDriverRecord record(driver, m_pLocalModelList);
    record.m_bInstalled = 1;
    record.m_bListed = 1;
    record.m_bInUse = 1;
    localDrivers->Append(record)->LogDetails();
  });

  Released<IDriverList> orphans(drivers->GetOrphanDrivers(localPath.c_str()));
  if (!orphans) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"ISetupServices::GetOrphanDrivers FAILED with error:%d",
             drivers->GetLastError());
    return false;
  }
  if (orphans->GetCount() > 0) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"GetOrphanDrivers::Retrieved %d orphan printer driver(s) installed:",
             orphans->GetCount());
  } else {
    SetupLog(m_pLogBinding, kLogAdvanced, u"GetOrphanDrivers::No Orphan printer driver retrieved!");
  }
  // An orphan matched by IsEqual to a listed local driver marks it not in use; orphans that match
  // no listed driver are ignored.
  ForEachServiceItem(orphans.get(), [&](IDriver* driver) {
    const CDriverRecord orphan(driver, m_pLocalModelList);
    CDriverRecord* listed = localDrivers->FindIf([&](const CDriverRecord& record) { return orphan.IsEqual(record); });
    if (!listed) return;
    listed->m_bInUse = 0;
    listed->LogDetails();
  });

  // Without an additional package, as in a uni-platform removal, the other architecture's list
  // stays as prepared and the call succeeds.
  if (!m_pAdditionalPackage) return true;
  const std::u16string additionalPath = PackagePath(*m_pAdditionalPackage);
  Released<IDriverList> additional(drivers->GetInstalledDrivers(additionalPath.c_str(), otherArchitecture));
  if (!additional) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"ISetupServices::GetInstalledDrivers[ADDITIONAL] FAILED with error:%d",
             drivers->GetLastError());
    return false;
  }
  if (additional->GetCount() > 0) {
    SetupLog(m_pLogBinding, kLogAdvanced,
             u"GetInstalledDrivers[ADDITIONAL]::Retrieved %d additional printer driver(s) installed:",
             additional->GetCount());
  } else {
    SetupLog(m_pLogBinding, kLogAdvanced, u"GetInstalledDrivers[ADDITIONAL]::No additional printer driver retrieved!");
  }
  // An additional driver counts as in use only when some in-use local driver has the same model id
  // and name: a local driver of model 12 in use marks the other architecture's model 12 driver in
  // use, and a driver with no model is never in use.
  ForEachServiceItem(additional.get(), [&](IDriver* driver) {
    CDriverRecord record(driver, m_pAdditionalModelList);
    record.m_bInstalled = 1;
    record.m_bListed = 1;
    record.m_bInUse = localDrivers->FindIf([&](const CDriverRecord& local) {
      return local.m_bInUse && SameModel(local.m_pModel, record.m_pModel);
    }) != nullptr;
    otherDrivers->Append(record)->LogDetails();
  });
  return true;
}

// Logs the count line or the none line, then appends a record for each printer, marked installed
// and listed; printers must not be null and m_pInstalledPrinters must be prepared.
void CSetupContext::AppendInstalledPrinters(IPrinterList* printers, const char16_t* countLine,
                                            const char16_t* noneLine) {
  if (printers->GetCount() > 0) {
    SetupLog(m_pLogBinding, kLogAdvanced, countLine, printers->GetCount());
  } else {
    SetupLog(m_pLogBinding, kLogAdvanced, noneLine);
  }
  ForEachServiceItem(printers, [&](IPrinter* printer) {
    CPrinterRecord record(printer);
    record.m_bInstalled = 1;
    record.m_bListed = 1;
    m_pInstalledPrinters->Append(record)->LogDetails();
  });
}

// A true answer does not mean the printers were listed: with no services or no prepared list it
// returns true while m_bPrintersUnlisted stays 1, so callers must read the flag.
bool CSetupContext::AcquireInstalledPrinters() {
  // Until both lists are read, what is installed is not known, whatever the answer says.
  m_bPrintersUnlisted = 1;
  if (!m_pLocalPackage) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"AcquireInstalledPrinters::the reference local package is missing!");
    return false;
  }
  // Without services nothing can be listed, which is no reason to stop the session.
  ISetupServices* root = SetupServicesRoot();
  if (!root) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"AcquireInstalledPrinters::No services available");
    return true;
  }
  IPrinterServices* printers = root->GetIPrinterServices();
  if (!printers) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"ISetupServices::GetIPrinterServices FAILED to be loaded");
    return true;
  }
  // A failed preparation is not treated as a failure of the session either.
  if (!PrepareRecordList(m_pInstalledPrinters, m_pLogBinding)) return true;
  CPrinterRecord::Binding() = RecordBinding{root, m_pLogBinding};
  const std::u16string path = PackagePath(*m_pLocalPackage);

  // Both queries always run: a failure of the first still lets PnP printers be appended, and a
  // failure of either makes the answer false.
  bool answer = true;
  if (const Released<IPrinterList> local(printers->GetInstalledPrinters(path.c_str())); local) {
    AppendInstalledPrinters(local.get(), u"GetInstalledPrinters::Retrieved %d printer(s) installed:",
                            u"GetInstalledPrinters::No printer retrieved!");
  } else {
    SetupLog(m_pLogBinding, kLogAdvanced, u"ISetupServices::GetInstalledPrinters FAILED with error:%d",
             printers->GetLastError());
    answer = false;
  }
  // The PnP printers are asked for by the same package path and land in the same
  // m_pInstalledPrinters list.
  if (const Released<IPrinterList> pnp(printers->GetPrintersFromPnP(path.c_str())); pnp) {
    AppendInstalledPrinters(pnp.get(),
                            u"GetInstalledPrinters::Retrieved %d pnp printer(s) installed on the workstation:",
                            u"GetPrintersFromPnP::No pnp printer retrieved!");
  } else {
    SetupLog(m_pLogBinding, kLogAdvanced, u"ISetupServices::GetPrintersFromPnP FAILED with error:%d",
             printers->GetLastError());
    answer = false;
  }
  m_bPrintersUnlisted = answer ? 0 : 1;
  return answer;
}
