// The package services' operations on a package record.

#include "records/package.h"

#include "records/service_access.h"
#include "setup_services.h"

namespace {

// The package services' architecture numbers: GetArchitecture reports one of them, and
// GetModelList is given one.
constexpr std::int32_t kx86 = 1;
constexpr std::int32_t kx64 = 2;

// The package services' number of an INF file that is there but cannot be read now.
constexpr std::int32_t kServicesInfUnreadableNow = 18;

// Copies the whole model list so that a copied package owns its own lists; a null list stays null.
std::unique_ptr<CModelList> CopyOf(const std::unique_ptr<CModelList>& list) {
  return list ? std::make_unique<CModelList>(*list) : nullptr;
}

}  // namespace

// Only the services' unreadable-now number counts as a passing failure; every other number is
// taken as saying something about the file itself.
bool PackageReadFailedForNow(std::int32_t servicesError) { return servicesError == kServicesInfUnreadableNow; }

// CopyInformation fills in the described values, and the services' INF path becomes the published
// path; m_bPublished is not set here.
CPackage::CPackage(IPackage* package) {
  CopyInformation(package);
  m_strPublishedInfPath = TextOf(package->GetInfPath());
}

// The body runs after the default member initialisers, so the assignment starts from an empty
// record.
CPackage::CPackage(const CPackage& other) { *this = other; }

CPackage& CPackage::operator=(const CPackage& other) {
  if (this == &other) return *this;
  m_strSourceInfPath = other.m_strSourceInfPath;
  m_strProvider = other.m_strProvider;
  m_DriverVersion = other.m_DriverVersion;
  m_strDriverDate = other.m_strDriverDate;
  m_strVendorAddress = other.m_strVendorAddress;
  m_nFamily = other.m_nFamily;
  m_bMultiPlatform = other.m_bMultiPlatform;
  m_bCoversx86 = other.m_bCoversx86;
  m_bCoversx64 = other.m_bCoversx64;
  m_bPublished = other.m_bPublished;
  m_bListed = other.m_bListed;
  m_strPublishedInfPath = other.m_strPublishedInfPath;
  m_pModelListx86 = CopyOf(other.m_pModelListx86);
  m_pModelListx64 = CopyOf(other.m_pModelListx64);
  // The other package's current pointer cannot be copied as it is, because it points into that
  // package's lists. It is pointed at this copy's list of the same architecture instead, or left
  // null when the other had no current list.
  m_pCurrentModelList = nullptr;
  if (other.m_pCurrentModelList && other.m_pCurrentModelList == other.m_pModelListx86.get()) {
    m_pCurrentModelList = m_pModelListx86.get();
  } else if (other.m_pCurrentModelList && other.m_pCurrentModelList == other.m_pModelListx64.get()) {
    m_pCurrentModelList = m_pModelListx64.get();
  }
  m_nErrorCode = other.m_nErrorCode;
  m_nOperation = other.m_nOperation;
  m_bUnreadableForNow = other.m_bUnreadableForNow;
  return *this;
}

CPackage::~CPackage() = default;

void CPackage::CopyInformation(IPackage* package) {
  m_strDriverDate = TextOf(package->GetDriverDate());
  m_strProvider = TextOf(package->GetProvider());
  m_strVendorAddress = TextOf(package->GetOemUrl());
  m_bMultiPlatform = package->IsMultiPlatform() ? 1 : 0;
  const std::int32_t architecture = package->GetArchitecture();
  // A multi-platform package covers both architectures whatever it reports. Otherwise it covers
  // only the reported one, so a reported value other than 1 or 2 covers neither and no model list
  // is read.
  m_bCoversx86 = m_bMultiPlatform || architecture == kx86;
  m_bCoversx64 = m_bMultiPlatform || architecture == kx64;
  m_nFamily = package->GetFamily();
  m_DriverVersion = package->GetDriverVersion();
}

bool CPackage::InstallPackage() {
  m_nErrorCode = kSetupErrorNone;
  m_nOperation = kInstall;
  // There is nothing to publish without a source path: the call fails and the error code stays at
  // none.
  if (m_strSourceInfPath.empty()) return false;
  const RecordBinding& binding = Binding();
  IPackageServices* services =
      FetchService(binding, &ISetupServices::GetIPackageServices, u"InstallPackage::No services available",
                   u"ISetupServices::GetIPackageServices FAILED to be loaded", m_nErrorCode);
  if (!services) return false;
  const Released<IPackage> published(services->InstallPackage(m_strSourceInfPath.c_str()));
  if (!published) {
    SetupLog(binding.m_pLogger, kLogAdvanced, u"CPackageServices::InstallPackage FAILED with error:%d",
             services->GetLastError());
    m_nErrorCode = kSetupErrorGeneralFailure;
    return false;
  }
  // RemovePackage later needs the published path; the source path is kept as it was.
  m_strPublishedInfPath = TextOf(published->GetInfPath());
  m_bPublished = 1;
  return true;
}

bool CPackage::RemovePackage() {
  m_nErrorCode = kSetupErrorNone;
  m_nOperation = kRemove;
  // Only a published path can be removed. Without one the call fails before the services are
  // fetched, and the error code stays at none.
  if (m_strPublishedInfPath.empty()) return false;
  const RecordBinding& binding = Binding();
  IPackageServices* services =
      FetchService(binding, &ISetupServices::GetIPackageServices, u"RemovePackage::No services available",
                   u"ISetupServices::GetIPackageServices FAILED to be loaded", m_nErrorCode);
  if (!services) return false;
  if (!services->RemovePackage(m_strPublishedInfPath.c_str())) {
    SetupLog(binding.m_pLogger, kLogAdvanced, u"CPackageServices::RemovePackage FAILED with error:%d",
             services->GetLastError());
    m_nErrorCode = kSetupErrorGeneralFailure;
    return false;
  }
  // Clearing the path makes a second RemovePackage stop at the empty-path check.
  m_strPublishedInfPath.clear();
  m_bPublished = 0;
  return true;
}

bool CPackage::AcquirePackageInformation() {
  m_nErrorCode = kSetupErrorNone;
  m_nOperation = kAcquireInformation;
  // The flag is cleared first so that a success leaves no stale flag; only a failed read with the
  // unreadable-now number sets it again.
  m_bUnreadableForNow = 0;
  if (m_strSourceInfPath.empty() && m_strPublishedInfPath.empty()) {
    m_nErrorCode = kSetupErrorPackageCorrupted;
    return false;
  }
  const RecordBinding& binding = Binding();
  IPackageServices* services =
      FetchService(binding, &ISetupServices::GetIPackageServices, u"AcquirePackageInformation::No services available",
                   u"ISetupServices::GetIPackageServices FAILED to be loaded", m_nErrorCode);
  if (!services) return false;
  // A published package keeps the values it already holds; only an unpublished package has its
  // values extracted from the source INF.
  if (!m_bPublished) {
    const Released<IPackage> package(services->ExtractPackageInformation(m_strSourceInfPath.c_str()));
    if (!package) {
      const std::int32_t serviceError = services->GetLastError();
      SetupLog(binding.m_pLogger, kLogAdvanced, u"CPackageServices::ExtractPackageInformation FAILED with error:%d",
               serviceError);
      m_bUnreadableForNow = PackageReadFailedForNow(serviceError);
      // A package that cannot be read names no model: nothing of it could be installed, found or removed.
      m_nErrorCode = kSetupErrorPackageCorrupted;
      m_pCurrentModelList = nullptr;
      m_pModelListx86.reset();
      m_pModelListx64.reset();
      return false;
    }
    CopyInformation(package.get());
  }
  // Model lists are read from the path the services know the package by: the published INF once it
  // is installed, otherwise the source INF.
  const std::u16string& path = m_bPublished ? m_strPublishedInfPath : m_strSourceInfPath;
  bool listed = true;
  // The call comes before `&& listed`, so a failed x86 list does not stop the x64 list from being
  // read. The result is false if any covered list failed, and true with no lists when the package
  // covers neither architecture.
  if (m_bCoversx86) listed = AcquireModelList(services, path, kx86) && listed;
  if (m_bCoversx64) listed = AcquireModelList(services, path, kx64) && listed;
  return listed;
}

bool CPackage::AcquireModelList(IPackageServices* services, const std::u16string& path, std::int32_t architecture) {
  // Any architecture other than kx86 selects the x64 list.
  std::unique_ptr<CModelList>& list = architecture == kx86 ? m_pModelListx86 : m_pModelListx64;
  // The current pointer is dropped before the reset so that it never points into a freed list.
  if (m_pCurrentModelList && m_pCurrentModelList == list.get()) m_pCurrentModelList = nullptr;
  list.reset();
  const Released<IModelList> models(services->GetModelList(path.c_str(), architecture));
  if (!models) {
    const std::int32_t serviceError = services->GetLastError();
    SetupLog(Binding().m_pLogger, kLogAdvanced, u"CPackageServices::GetModelList FAILED with error:%d", serviceError);
    m_nErrorCode = kSetupErrorGeneralFailure;
    // The other architecture's list may have failed already: a passing failure of either leaves it unknown.
    if (PackageReadFailedForNow(serviceError)) m_bUnreadableForNow = 1;
    return false;
  }
  list = std::make_unique<CModelList>();
  ForEachServiceItem(models.get(), [&](IModel* model) {
    list->Append(CModel(TextOf(model->GetName()), model->GetModelId()));
  });
  // Only a single-platform package gets a current list, namely the list of its one architecture.
  // For a multi-platform package the current list is left as it was, which is null if it pointed
  // at the list reset above.
  if (!m_bMultiPlatform) m_pCurrentModelList = list.get();
  return true;
}

bool CPackage::CheckPackageIntegrity() {
  m_nErrorCode = kSetupErrorNone;
  m_nOperation = kCheckIntegrity;
  // The check needs the source path, so a package known only by its published path fails as
  // corrupted.
  if (m_strSourceInfPath.empty()) {
    m_nErrorCode = kSetupErrorPackageCorrupted;
    return false;
  }
  const RecordBinding& binding = Binding();
  IPackageServices* services =
      FetchService(binding, &ISetupServices::GetIPackageServices, u"CheckPackageIntegrity::No services available",
                   u"ISetupServices::GetIPackageServices FAILED to be loaded", m_nErrorCode);
  // A package that cannot be checked is not held against the session; the error code tells why.
  if (!services) return true;
  // The missing-file list is wrapped right after the call, which ties it to every return below,
  // the success return included.
  IStringList* missing = nullptr;
  const bool intact = services->CheckPackageIntegrity(m_strSourceInfPath.c_str(), &missing);
  const Released<IStringList> missingFiles(missing);
  if (intact) return true;
  const std::int32_t serviceError = services->GetLastError();
  SetupLog(binding.m_pLogger, kLogAdvanced, u"CPackageServices::CheckPackageIntegrity FAILED with error:%d",
           serviceError);
  m_nErrorCode = kSetupErrorPackageCorrupted;
  // Only number 15 lists the missing files; any other failure logs just the number. Both cases
  // report the package as corrupted.
  constexpr std::int32_t kFilesMissing = 15;
  if (serviceError == kFilesMissing) {
    SetupLog(binding.m_pLogger, kLogAdvanced, u"The following file(s) is (are) missing from your package:");
    if (missingFiles) {
      ForEachServiceItem(missingFiles.get(), [&](IString* file) {
        SetupLog(binding.m_pLogger, kLogAdvanced, u"  * %s", file->GetText());
      });
    }
  }
  return false;
}
