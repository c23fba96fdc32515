// Which input package serves the machine's own architecture and which the other one.

#include "base/files.h"
#include "context/product_models.h"
#include "context/setup_context.h"
#include "driver_services.h"
#include "logging/setup_log.h"
#include "records/package.h"
#include "records/service_access.h"
#include "records/setup_error_codes.h"

namespace {

constexpr std::int32_t kx86 = 1;
constexpr std::int32_t kx64 = 2;
constexpr std::int32_t kInstallation = 1;
constexpr std::int32_t kRemoval = 2;

// Whether nothing is at the package's INF path any more.
bool InfFileGone(const CPackage& package) {
  if (GetFileAttributesW(package.m_strSourceInfPath.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool HoldsProductModel(const std::unique_ptr<CModelList>& models, std::int32_t product) {
  return models && models->FindIf([product](const CModel& model) {
    return IsProductModel(product, model.m_strName.c_str());
  }) != nullptr;
}

// Why a package read at a removal's INF path is none of the product's, or null when it is one of them. Windows
// gives a published INF's name to the next package published once it is free, so the path alone does not
// tell, and the maker's other products publish packages too: a package of the product belongs to the
// product's family and carries one of its models.
const char16_t* ForeignPackageReason(const CPackage& package, std::int32_t product) {
  if (package.m_nFamily == 0) return u"of no family of the product";
  if (package.m_nFamily != product) return u"of another family than the product's";
  if (!HoldsProductModel(package.m_pModelListx86, product) && !HoldsProductModel(package.m_pModelListx64, product)) {
    return u"without a model of the product";
  }
  return nullptr;
}

}  // namespace

void CSetupContext::AssignPackagesByArchitecture() {
  const bool x86System = m_eOsArchitecture == kx86;
  m_pLocalPackage = x86System ? m_pCurrentPackagex86 : m_pCurrentPackagex64;
  m_pAdditionalPackage = x86System ? m_pCurrentPackagex64 : m_pCurrentPackagex86;
  m_pLocalModelList = m_pLocalPackage->m_pCurrentModelList;
  m_pAdditionalModelList = m_pAdditionalPackage->m_pCurrentModelList;
}

void CSetupContext::AssignMultiPlatformPackage(CPackage* package) {
  SetupLog(m_pLogBinding, kLogAdvanced, u"AnalyseInputPackage::input package is multi-platform");
  m_pLocalPackage = package;
  m_pAdditionalPackage = package;
  const bool x86System = m_eOsArchitecture == kx86;
  m_pLocalModelList = x86System ? package->m_pModelListx86.get() : package->m_pModelListx64.get();
  m_pAdditionalModelList = x86System ? package->m_pModelListx64.get() : package->m_pModelListx86.get();
}

bool CSetupContext::PackageUnreadableNow() {
  SetupLog(m_pLogBinding, kLogAdvanced, u"AnalyseInputPackage::a removal package cannot be read now");
  m_nErrorCode = kSetupErrorGeneralFailure;
  return false;
}

bool CSetupContext::LeftOversUnknown() {
  SetupLog(m_pLogBinding, kLogAdvanced, u"AnalyseInputPackage::what is left of the product cannot be told");
  m_nErrorCode = GetSpoolerStatus() == kSpoolerNotRunning ? kSetupErrorSpoolerStopped : kSetupErrorGeneralFailure;
  return false;
}

bool CSetupContext::AnalyseLeftOverPackage(CPackage* package) {
  // The drivers of either environment named like the package's models: the two packages of the product
  // carry the same models, and a printer of the product needs one of these drivers.
  ISetupServices* root = SetupServicesRoot();
  IDriverServices* drivers = root ? root->GetIDriverServices() : nullptr;
  bool driversInstalled = false;
  for (const std::int32_t architecture : {kx86, kx64}) {
    const Released<IDriverList> installed(
        drivers ? drivers->GetInstalledDrivers(package->m_strSourceInfPath.c_str(), architecture) : nullptr);
    if (!installed) return LeftOversUnknown();
    driversInstalled = driversInstalled || installed->GetCount() > 0;
  }
  if (driversInstalled) {
    SetupLog(m_pLogBinding, kLogAdvanced,
             u"AnalyseInputPackage::a removal package cannot be read while drivers of the product are installed");
    m_nErrorCode = kSetupErrorPackageCorrupted;
    return false;
  }
  SetupLog(m_pLogBinding, kLogAdvanced, u"AnalyseInputPackage::only the package %s is left of the product",
           package->m_strSourceInfPath);
  package->m_strPublishedInfPath = package->m_strSourceInfPath;
  m_bOnlyPackagesLeft = 1;
  m_nErrorCode = 0;
  m_pLocalPackage = package;
  m_pLocalModelList = package->m_pCurrentModelList;
  return true;
}

bool CSetupContext::AnalyseGonePackages() {
  switch (SearchProductLeftOvers()) {
    case LeftOvers::kNone:
      SetupLog(m_pLogBinding, kLogAdvanced, u"AnalyseInputPackage::nothing of the product is left");
      m_bNothingLeft = 1;
      m_nErrorCode = 0;
      return true;
    case LeftOvers::kFound:
      SetupLog(m_pLogBinding, kLogAdvanced,
               u"AnalyseInputPackage::the removal packages are gone while the product is installed");
      m_nErrorCode = kSetupErrorPackageCorrupted;
      return false;
    case LeftOvers::kUnknown:
      break;
  }
  return LeftOversUnknown();
}

bool CSetupContext::AcquireInputPackage(CPackage* package, const char16_t* failedLine) {
  if (package->AcquirePackageInformation()) return true;
  m_nErrorCode = package->m_nErrorCode;
  SetupLog(m_pLogBinding, kLogAdvanced, failedLine, package->m_nErrorCode);
  return false;
}

CSetupContext::PackageStanding CSetupContext::ReadRemovalPackage(CPackage* package, const char16_t* failedLine) {
  const std::u16string path = package->m_strSourceInfPath;
  if (AcquireInputPackage(package, failedLine)) {
    const char16_t* foreign = ForeignPackageReason(*package, m_eProduct);
    if (!foreign) return PackageStanding::kProducts;
    SetupLog(m_pLogBinding, kLogAdvanced, u"AnalyseInputPackage::%s holds a package %s: it is not the product's",
             path, foreign);
  } else if (package->m_bUnreadableForNow) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"AnalyseInputPackage::%s cannot be read now", path);
    return PackageStanding::kUnknown;
  } else if (InfFileGone(*package)) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"AnalyseInputPackage::%s is gone", path);
  } else {
    SetupLog(m_pLogBinding, kLogAdvanced,
             u"AnalyseInputPackage::%s cannot be read as a package: it is not the product's", path);
  }
  // Nothing read of another's file may stand for the product's package: the record keeps its path alone.
  *package = CPackage(path);
  return PackageStanding::kNotProducts;
}

bool CSetupContext::AnalyseInputPackage() {
  if (m_eOsArchitecture == 0) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"AnalyseInputPackage - CSystemInfo::ARCHITECTURE is unset");
    return false;
  }
  if (m_eSetupMode != kInstallation && m_eSetupMode != kRemoval) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"AnalyseInputPackage - CSetupContext::m_eSetupMode is unset");
    return false;
  }
  if (!m_pCurrentPackagex86 && !m_pCurrentPackagex64) {
    SetupLog(m_pLogBinding, kLogAdvanced,
             u"AnalyseInputPackage - m_pCurrentPackagex86 nor m_pCurrentPackagex86 are set");
    return false;
  }
  // Both modes start from the x86 input package: an x64 package alone names no reference package.
  if (!m_pCurrentPackagex86) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"AnalyseInputPackage - m_pCurrentPackagex86 is not set");
    return false;
  }
  // Reading the packages again rebuilds their model lists: nothing of an earlier analysis may outlive it.
  m_pLocalPackage = nullptr;
  m_pAdditionalPackage = nullptr;
  m_pLocalModelList = nullptr;
  m_pAdditionalModelList = nullptr;
  m_bOnlyPackagesLeft = 0;
  m_bNothingLeft = 0;
  CPackage::Binding().m_pServices = SetupServicesRoot();

  const char16_t* const x86Failed = u"CPackage::AcquirePackageInformation x86 FAILED with error:%d";
  const char16_t* const x64Failed = u"CPackage::AcquirePackageInformation x64 FAILED with error:%d";

  if (m_eSetupMode == kInstallation) {
    if (!AcquireInputPackage(m_pCurrentPackagex86, x86Failed)) return false;
    if (m_pCurrentPackagex86->m_bMultiPlatform) {
      AssignMultiPlatformPackage(m_pCurrentPackagex86);
      return true;
    }
    SetupLog(m_pLogBinding, kLogAdvanced, u"AnalyseInputPackage::input package is uni-platform");
    if (!m_pCurrentPackagex64) {
      SetupLog(m_pLogBinding, kLogAdvanced, u"CPackage::AcquirePackageInformation x64 FAILED: No x64 package provided");
      return false;
    }
    if (!AcquireInputPackage(m_pCurrentPackagex64, x64Failed)) return false;
    AssignPackagesByArchitecture();
    return true;
  }

  // A removal names its packages by the INF paths the installation published; what is there now may be
  // another's.
  if (m_pCurrentPackagex64) {
    const PackageStanding x86 = ReadRemovalPackage(m_pCurrentPackagex86, x86Failed);
    const PackageStanding x64 = ReadRemovalPackage(m_pCurrentPackagex64, x64Failed);
    if (x86 == PackageStanding::kUnknown || x64 == PackageStanding::kUnknown) return PackageUnreadableNow();
    if (x86 == PackageStanding::kProducts && x64 == PackageStanding::kProducts) {
      for (CPackage* package : {m_pCurrentPackagex86, m_pCurrentPackagex64}) {
        package->m_strPublishedInfPath = package->m_strSourceInfPath;
      }
      AssignPackagesByArchitecture();
      return true;
    }
    // An earlier removal that stopped between its packages removed the other one.
    if (x86 != x64) {
      return AnalyseLeftOverPackage(x86 == PackageStanding::kProducts ? m_pCurrentPackagex86 : m_pCurrentPackagex64);
    }
    return AnalyseGonePackages();
  }

  CPackage* package = m_pCurrentPackagex86;
  switch (ReadRemovalPackage(package, x86Failed)) {
    case PackageStanding::kUnknown:
      return PackageUnreadableNow();
    case PackageStanding::kNotProducts:
      return AnalyseGonePackages();
    case PackageStanding::kProducts:
      break;
  }
  if (package->m_bMultiPlatform) {
    AssignMultiPlatformPackage(package);
    return true;
  }
  const bool x86System = m_eOsArchitecture == kx86;
  if ((package->m_bCoversx86 && !x86System) || (package->m_bCoversx64 && x86System)) {
    SetupLog(m_pLogBinding, kLogAdvanced,
             u"CPackage::AcquirePackageInformation - Invalid reference package for uninstall");
    return false;
  }
  m_pLocalPackage = package;
  m_pAdditionalPackage = nullptr;
  m_pLocalModelList = package->m_pCurrentModelList;
  m_pAdditionalModelList = nullptr;
  return true;
}
