// The driver services' operations on a driver record, and how drivers compare.

#include "records/driver_record.h"

#include "driver_services.h"
#include "records/model.h"
#include "records/package.h"
#include "records/service_access.h"
#include "records/version_order.h"

namespace {

constexpr std::int32_t kDriverNotDeleted = 7;  // the driver services' number for a driver that stays

}  // namespace

// Any architecture other than kx86 is stored as kx64. With no model list, m_pModel is null.
CDriverRecord::CDriverRecord(IDriver* driver, CModelList* models)
    : m_eArchitecture(driver->GetArchitecture() == kx86 ? kx86 : kx64),
      m_Version(driver->GetVersion()),
      m_FileVersion(driver->GetFileVersion()),
      m_bConfigMismatch(driver->IsConfigFileMismatch() ? 1 : 0),
      m_pModel(models ? models->Find(TextOf(driver->GetName()), driver->GetModelId()) : nullptr) {}

// A record without a model reports model id 0 to the driver services.
std::int32_t CDriverRecord::ModelId() const { return m_pModel ? m_pModel->GetModelId() : 0; }

std::int32_t CDriverRecord::Architecture() const { return m_eArchitecture == kx86 ? kx86 : kx64; }

// m_nOperation is set before the services are fetched, so it names this operation even when the
// call ends early.
std::int32_t CDriverRecord::InstallDriver(const CPackage& package, std::uint8_t force) {
  m_nErrorCode = kSetupErrorNone;
  m_nOperation = kInstall;
  const RecordBinding& binding = Binding();
  IDriverServices* services =
      FetchService(binding, &ISetupServices::GetIDriverServices, u"InstallDriver::No services available",
                   u"ISetupServices::GetIDriverServices FAILED to be loaded", m_nErrorCode);
  if (!services) return 0;
  const std::u16string& path = package.m_strSourceInfPath;
  // An answer of 0 is a failure and 2 is passed through; any other nonzero answer returns 1, so,
  // for example, 5 gives 1.
  const std::int32_t answer = services->InstallDriver(path.c_str(), ModelId(), Architecture(), force);
  if (answer == 0) {
    SetupLog(binding.m_pLogger, kLogAdvanced, u"CDriverServices::InstallDriver FAILED with error:%d",
             services->GetLastError());
    m_nErrorCode = kSetupErrorGeneralFailure;
    return 0;
  }
  m_bConfigMismatch = 0;
  m_bInstalled = 1;
  // The file version comes from the first installed driver with this model id for this
  // architecture. If the list is null or has no such driver, m_FileVersion keeps its old value,
  // while m_Version always takes the package's driver version.
  const Released<IDriverList> installed(services->GetInstalledDrivers(path.c_str(), Architecture()));
  for (std::int32_t i = 0; installed && i < installed->GetCount(); ++i) {
    IDriver* driver = installed->GetAt(i);
    if (driver && driver->GetModelId() == ModelId()) {
      m_FileVersion = driver->GetFileVersion();
      break;
    }
  }
  m_Version = package.m_DriverVersion;
  return answer == 2 ? 2 : 1;
}

std::int32_t CDriverRecord::RemoveDriver(const CPackage& package) {
  m_nErrorCode = kSetupErrorNone;
  m_nOperation = kRemove;
  const RecordBinding& binding = Binding();
  IDriverServices* services =
      FetchService(binding, &ISetupServices::GetIDriverServices, u"RemoveDriver::No services available",
                   u"ISetupServices::GetIDriverServices FAILED to be loaded", m_nErrorCode);
  if (!services) return 0;
  // Removal uses the package's published INF path, whereas InstallDriver uses the source INF path.
  const std::int32_t answer = services->RemoveDriver(package.m_strPublishedInfPath.c_str(), ModelId(), Architecture());
  if (answer == 0) {
    const std::int32_t serviceError = services->GetLastError();
    SetupLog(binding.m_pLogger, kLogAdvanced, u"CDriverServices::RemoveDriver FAILED with error:%d", serviceError);
    // Service number 7 becomes kSetupErrorDriverNotRemoved; every other failure becomes
    // kSetupErrorGeneralFailure.
    m_nErrorCode = serviceError == kDriverNotDeleted ? kSetupErrorDriverNotRemoved : kSetupErrorGeneralFailure;
    return 0;
  }
  // m_bInstalled is cleared only on success. The version fields are left as they were.
  m_bInstalled = 0;
  return answer == 2 ? 2 : 1;
}

// Models are compared by pointer, so both records must refer to the same CModel object.
// m_bInstalled and m_bConfigMismatch are not compared.
bool CDriverRecord::IsEqual(const CDriverRecord& other) const {
  return m_eArchitecture == other.m_eArchitecture && m_pModel == other.m_pModel &&
         SameVersion(m_Version, other.m_Version) && SameVersion(m_FileVersion, other.m_FileVersion);
}

void CDriverRecord::LogDetails() const {
  // The constructor stores only kx86 or kx64, so "Unknown!" appears only if the field was set some
  // other way.
  const char16_t* architecture = m_eArchitecture == kx86 ? u"x86" : m_eArchitecture == kx64 ? u"x64" : u"Unknown!";
  // A record without a model logs an empty name.
  SetupLogDetail(Binding().m_pLogger, u"\t * %s [%s] is of %s version with build version:%s",
                 m_pModel ? m_pModel->GetName() : std::u16string(), architecture, VersionText(m_Version),
                 VersionText(m_FileVersion));
}
