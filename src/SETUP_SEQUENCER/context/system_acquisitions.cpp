// What the system services tell the session about the machine and the operator, and the print-system
// operations bound through them.

#include "context/setup_context.h"
#include "context/system_operation_binding.h"
#include "logging/setup_log.h"

namespace {

// One row of the version table: the code GetOsVersion reports, the kind AcquireSystemInfo stores
// in m_eOsVersion, and the line it logs for that code.
struct OsVersionLine {
  std::int32_t osCode;
  std::int32_t versionKind;
  const char16_t* line;
};
// The system of code 6020 is logged as Windows 7 but recorded as a kind of its own.
constexpr OsVersionLine kOsVersions[] = {
    {5000, 1, u" * OS version is: Windows 2000"},
    {5010, 2, u" * OS version is: Windows XP"},
    {5020, 3, u" * OS version is: Windows Server 2003"},
    {5021, 4, u" * OS version is: Windows Server 2003 R2"},
    {6000, 5, u" * OS version is: Windows Vista"},
    {6001, 6, u" * OS version is: Windows Server 2008"},
    {6010, 7, u" * OS version is: Windows 7"},
    {6011, 8, u" * OS version is: Windows Server 2008 R2 / Windows 7 Server "},
    {6020, 9, u" * OS version is: Windows 7"},
};
// Indexed by the service pack number the system info reports, from 0 to 4; the stored
// m_eServicePack is that index plus one, so a reported 2 logs SP2 and stores 3.
constexpr const char16_t* kServicePackLines[] = {
    u" * OS Service pack is: RTM", u" * OS Service pack is: SP1", u" * OS Service pack is: SP2",
    u" * OS Service pack is: SP3", u" * OS Service pack is: SP4",
};
// Kinds from 5 (Windows Vista) on are of the later generation: kind 4 (Server 2003 R2) gives
// m_eOsGeneration 1, kind 7 gives 2.
constexpr std::int32_t kFirstVistaKind = 5;

// The system services of a bound root, or null after the line that says what is missing.
ISystemServices* SystemServices(ISetupServices* root, const CLogBinding* log, const char16_t* noServicesLine) {
  // Callers pass either the session's root or the operation binding's, which is null before
  // AcquireSystemInfo binds it and after the context's destructor clears it; each caller brings
  // the line that names it.
  if (!root) {
    SetupLog(log, kLogAdvanced, noServicesLine);
    return nullptr;
  }
  ISystemServices* system = root->GetISystemServices();
  if (!system) SetupLog(log, kLogAdvanced, u"ISetupServices::GetISystemServices FAILED to be loaded");
  return system;
}

}  // namespace

// A function-local static, so the binding exists on first use and holds a default RecordBinding
// until AcquireSystemInfo assigns one.
RecordBinding& SystemOperationBinding() {
  static RecordBinding binding;
  return binding;
}

// The context's destructor calls this before releasing the services root, so no print-system
// operation can reach the released root afterwards.
void ClearSystemOperationBinding() { SystemOperationBinding() = RecordBinding{}; }

bool CSetupContext::AcquireSystemInfo() {
  ISystemServices* system =
      SystemServices(SetupServicesRoot(), m_pLogBinding, u"AcquireSystemInfo::No services available");
  // Without services nothing is bound, so the print-system operations keep failing.
  if (!system) return false;
  ISystemInfo* info = system->GetSystemParameters();
  // A failed parameter read also leaves the operations unbound and every OS field as it was.
  if (!info) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"ISetupServices::GetSystemParameters FAILED with error:%d",
             system->GetLastError());
    return false;
  }
  // The operations are bound only once the system info is had, with the session's root and log
  // binding, and keep them until the destructor clears the binding.
  SystemOperationBinding() = RecordBinding{SetupServicesRoot(), m_pLogBinding};

  switch (info->GetArchitecture()) {
    case 1:
      m_eOsArchitecture = 1;
      SetupLog(m_pLogBinding, kLogAlways, u" * OS Architecture is: x86");
      break;
    case 2:
      m_eOsArchitecture = 2;
      SetupLog(m_pLogBinding, kLogAlways, u" * OS Architecture is: x64");
      break;
    // Any other answer resets the architecture to 0, whereas the version, flavour and suite keep
    // their previous value on an unknown answer.
    default:
      m_eOsArchitecture = 0;
      SetupLog(m_pLogBinding, kLogAlways, u" * OS Architecture is: Unknown!");
  }

  const std::int32_t osCode = info->GetOsVersion();
  // The codes in the table are distinct, so at most one row applies; an unlisted code leaves
  // m_eOsVersion unchanged and logs no version line.
  for (const OsVersionLine& version : kOsVersions) {
    if (version.osCode != osCode) continue;
    m_eOsVersion = version.versionKind;
    SetupLog(m_pLogBinding, kLogAlways, version.line);
  }

  const std::int32_t servicePack = info->GetServicePack();
  // A number outside 0 to 4 leaves m_eServicePack unchanged and logs nothing.
  if (servicePack >= 0 && servicePack < static_cast<std::int32_t>(std::size(kServicePackLines))) {
    m_eServicePack = servicePack + 1;
    SetupLog(m_pLogBinding, kLogAlways, kServicePackLines[servicePack]);
  }

  // Derived from the kind just stored: an osCode of 0 leaves the generation alone, but an unlisted
  // non-zero code compares the earlier kind (0 at first) and gives 1.
  if (osCode != 0) m_eOsGeneration = m_eOsVersion < kFirstVistaKind ? 1 : 2;

  switch (info->GetProductClass()) {
    case 1:
      m_eOsFlavour = 1;
      SetupLog(m_pLogBinding, kLogAlways, u" * OS Flavor is: Workstation");
      break;
    case 2:
      m_eOsFlavour = 2;
      SetupLog(m_pLogBinding, kLogAlways, u" * OS Flavor is: Server");
      break;
    case 3:
      m_eOsFlavour = 3;
      SetupLog(m_pLogBinding, kLogAlways, u" * OS Flavor is: Terminal Server");
      break;
  }

  switch (info->GetEdition()) {
    case 1:
      m_eOsSuite = 1;
      SetupLog(m_pLogBinding, kLogAlways, u" * OS Suite is: Home");
      break;
    case 2:
      m_eOsSuite = 2;
      SetupLog(m_pLogBinding, kLogAlways, u" * OS Suite is: at least Enterprise");
      break;
  }

  // Released only on this path; the failure path above returns without an info object to release.
  info->Release();
  return true;
}

bool CSetupContext::AcquireOperatorCredentials() {
  ISystemServices* system =
      SystemServices(SetupServicesRoot(), m_pLogBinding, u"AcquireOperatorCredentials::No services available");
  if (!system) return false;
  const std::int32_t credentials = system->GetOperatorCredentials();
  // The services answer 0 on failure, 1 for an operator without administrator rights; any other
  // value is taken as administrator.
  if (credentials == 0) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"ISetupServices::GetOperatorCredentials FAILED with error:%d",
             system->GetLastError());
    return false;
  }
  if (credentials == 1) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"Setup operator has NOT Adminstrator credentials!");
    m_nAdministrator = 0;
  } else {
    SetupLog(m_pLogBinding, kLogAdvanced, u"Setup operator has Adminstrator credentials");
    m_nAdministrator = 1;
  }
  return true;
}

// Works from the operation binding rather than a context, so it answers only between
// AcquireSystemInfo and the context's release.
std::int32_t GetSpoolerStatus() {
  const RecordBinding& binding = SystemOperationBinding();
  ISystemServices* system =
      SystemServices(binding.m_pServices, binding.m_pLogger, u"GetSpoolerStatus::No services available");
  if (!system) return 0;
  const std::int32_t status = system->GetPrintSystemStatus();
  if (status == 0) {
    SetupLog(binding.m_pLogger, kLogAdvanced, u"CSystemServices::GetPrintSystemStatus FAILED with error:%d",
             system->GetLastError());
    return 0;
  }
  // Any non-zero answer other than 1 counts as not running.
  return status == 1 ? kSpoolerRunning : kSpoolerNotRunning;
}

std::int32_t StartPrintSubSystem() {
  const RecordBinding& binding = SystemOperationBinding();
  ISystemServices* system =
      SystemServices(binding.m_pServices, binding.m_pLogger, u"StartPrintSubSystem::No services available");
  if (!system) return 0;
  const std::int32_t answer = system->StartPrintSubSystem();
  if (answer == 0) {
    SetupLog(binding.m_pLogger, kLogAdvanced, u"CSystemServices::StartPrintSubSystem FAILED with error:%d",
             system->GetLastError());
    return 0;
  }
  // Non-zero answers other than 1 are not told apart from each other.
  return answer == 1 ? 1 : 2;
}

bool RebootPrintSubSystem() {
  const RecordBinding& binding = SystemOperationBinding();
  ISystemServices* system =
      SystemServices(binding.m_pServices, binding.m_pLogger, u"RebootPrintSubSystem::No services available");
  if (!system) return false;
  IStringList* stoppedServices = nullptr;
  // The list is released before the answer is checked, so it is let go whether or not the reboot
  // succeeded.
  const std::int32_t answer = system->RebootPrintSubSystem(&stoppedServices);
  // The names of the services left stopped are not used, but they are the caller's to release.
  if (stoppedServices) stoppedServices->Release();
  // Only 1 counts as success; every other answer, non-zero ones included, is logged as a failure.
  if (answer == 1) return true;
  SetupLog(binding.m_pLogger, kLogAdvanced, u"CSystemServices::RebootPrintSubSystem FAILED with error:%d",
           system->GetLastError());
  return false;
}
