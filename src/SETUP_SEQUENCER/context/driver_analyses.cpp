// How the installation meets the drivers already there: upgrade or downgrade per architecture, and how far
// processes must be stopped to replace driver files in use without a restart.

#include "context/setup_context.h"
#include "driver_services.h"
#include "logging/setup_log.h"
#include "records/package.h"
#include "records/setup_error_codes.h"

namespace {

// Uses the driver services of the setup root to see how the packages meet the installed drivers.
// AnalyseUpgradeScenario runs CheckScenario for the x86 package and then the x64 package, stores
// each scenario and folds their error codes into m_nErrorCode. AnalysePreventRebootStrategy asks
// whether driver files can be replaced without a restart and sets m_ePreventRebootStrategy. Each
// method fails with a log line when its package or the services are missing. The two line tables
// keep the log text of the local (x86) and additional (x64) checks apart.
constexpr std::int32_t kx86 = 1;
constexpr std::int32_t kx64 = 2;
// The last error of the services that marks a refused downgrade rather than a plain failure.
constexpr std::int32_t kDowngradeError = 5;

// The four log lines of one architecture's check, one for each result, so that CheckScenario is
// the same code for both architectures.
struct ScenarioLines {
  const char16_t* upgrade;
  const char16_t* standard;
  const char16_t* downgrade;
  const char16_t* failed;
};
constexpr ScenarioLines kLocalLines = {
    u"CheckUpgradeScenario() returned UPGRADE [LOCAL] detected",
    u"CheckUpgradeScenario() returned STANDARD INSTALLATION [LOCAL] detected",
    u"CheckUpgradeScenario() returned DOWNGRADE[LOCAL] detected",
    u"ISetupServices::CheckUpgradeScenario [LOCAL] FAILED with error:%d",
};
constexpr ScenarioLines kAdditionalLines = {
    u"CheckUpgradeScenario() returned UPGRADE [ADDITIONAL] detected",
    u"CheckUpgradeScenario() returned STANDARD INSTALLATION [ADDITIONAL] detected",
    u"CheckUpgradeScenario() returned DOWNGRADE[ADDITIONAL] detected",
    u"ISetupServices::CheckUpgradeScenario [ADDITIONAL] FAILED with error:%d",
};

// The driver services of the root, or null after the line that says what is missing.
IDriverServices* DriverServices(const CLogBinding* log, const char16_t* noServicesLine) {
  // Each caller passes its own line for a missing root; a missing IDriverServices gets one common
  // line.
  ISetupServices* root = SetupServicesRoot();
  if (!root) {
    SetupLog(log, kLogAdvanced, noServicesLine);
    return nullptr;
  }
  IDriverServices* drivers = root->GetIDriverServices();
  if (!drivers) SetupLog(log, kLogAdvanced, u"ISetupServices::GetIDriverServices FAILED to be loaded");
  return drivers;
}

// One architecture's check: its scenario, and the error code of a downgrade (15) or a failure (35). False
// only for a failure other than a downgrade.
bool CheckScenario(IDriverServices* drivers, const CPackage& package, std::int32_t architecture,
                   const ScenarioLines& lines, const CLogBinding* log, std::int32_t& scenario,
                   std::int32_t& errorCode) {
  // Answer 1 means an upgrade (scenario 2), and any other non-zero answer a standard installation
  // (scenario 1). Answer 0 leaves scenario 0, and GetLastError then tells a downgrade from a
  // failure.
  const std::int32_t answer = drivers->CheckUpgradeScenario(package.m_strSourceInfPath.c_str(), architecture);
  if (answer == 1) {
    scenario = 2;
    SetupLog(log, kLogAdvanced, lines.upgrade);
    return true;
  }
  if (answer != 0) {
    scenario = 1;
    SetupLog(log, kLogAdvanced, lines.standard);
    return true;
  }
  scenario = 0;
  const std::int32_t error = drivers->GetLastError();
  if (error == kDowngradeError) {
    SetupLog(log, kLogAdvanced, lines.downgrade);
    errorCode = kSetupErrorNewerDriverInstalled;
    return true;
  }
  errorCode = kSetupErrorGeneralFailure;
  SetupLog(log, kLogAdvanced, lines.failed, error);
  return false;
}

}  // namespace

bool CSetupContext::AnalyseUpgradeScenario() {
  if (!m_pCurrentPackagex86) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"AnalyseUpgradeScenario()::the reference x86 package is missing!");
    return false;
  }
  if (!m_pCurrentPackagex64) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"AnalyseUpgradeScenario()::the reference x64 package is missing!");
    return false;
  }
  IDriverServices* drivers = DriverServices(m_pLogBinding, u"AnalyseUpgradeScenario::No services available");
  if (!drivers) return false;
  std::int32_t localError = 0;
  std::int32_t additionalError = 0;
  // Both checks always run, even when the first fails, so both scenario fields are set and both
  // errors are known.
  const bool local = CheckScenario(drivers, *m_pCurrentPackagex86, kx86, kLocalLines, m_pLogBinding,
                                   m_eUpgradeScenariox86, localError);
  const bool additional = CheckScenario(drivers, *m_pCurrentPackagex64, kx64, kAdditionalLines, m_pLogBinding,
                                        m_eUpgradeScenariox64, additionalError);
  // A downgrade of either architecture is what the session must hear, whatever the other check met.
  if (localError == kSetupErrorNewerDriverInstalled || additionalError == kSetupErrorNewerDriverInstalled) {
    m_nErrorCode = kSetupErrorNewerDriverInstalled;
  } else if (localError != 0 || additionalError != 0) {
    // Without a downgrade the x86 error wins. For example, a local general failure with no
    // additional error sets the local code, and with no errors at all m_nErrorCode is left as it
    // was.
    m_nErrorCode = localError != 0 ? localError : additionalError;
  }
  return local && additional;
}

bool CSetupContext::AnalysePreventRebootStrategy() {
  if (!m_pLocalPackage) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"AnalysePreventRebootStrategy()::the reference local package is missing!");
    return false;
  }
  IDriverServices* drivers = DriverServices(m_pLogBinding, u"AnalysePreventRebootStrategy()::No services available");
  if (!drivers) return false;
  // Removal is passed as 1 only in setup mode 2.
  const std::uint8_t removal = m_eSetupMode == 2 ? 1 : 0;
  if (drivers->CheckPreventRebootScenario(m_pLocalPackage->m_strSourceInfPath.c_str(), removal)) {
    // A true answer picks the strategy from the OS architecture alone: 3 on x86, and 4 on any
    // other value.
    if (m_eOsArchitecture == kx86) {
      SetupLog(m_pLogBinding, kLogAdvanced, u"CheckPreventRebootScenario() applies up to explorer.exe");
      m_ePreventRebootStrategy = 3;
    } else {
      SetupLog(m_pLogBinding, kLogAdvanced, u"CheckPreventRebootScenario() applies up to splwow64.exe");
      m_ePreventRebootStrategy = 4;
    }
    return true;
  }
  // A false answer with a non-zero last error resets the strategy to 0 and fails. With no error,
  // no restart is needed and the strategy becomes 1.
  if (const std::int32_t error = drivers->GetLastError(); error != 0) {
    SetupLog(m_pLogBinding, kLogAdvanced, u"ISetupServices::CheckPreventRebootScenario() FAILED with error:%d", error);
    m_ePreventRebootStrategy = 0;
    return false;
  }
  SetupLog(m_pLogBinding, kLogAdvanced, u"CheckPreventRebootScenario() returned REBOOT_NOT_NEEDED");
  m_ePreventRebootStrategy = 1;
  return true;
}
