// The install step's actions, shared by its interactive and silent forms (and the removal's progress).

#include "context/setup_context.h"
#include "install_steps/install_step.h"
#include "records/version_order.h"
#include "records/driver_record.h"
#include "records/package.h"
#include "records/port_record.h"
#include "records/printer_record.h"
#include "records/setup_error_codes.h"
#include "wizard/wizard_link.h"

namespace {

// The action codes the progress page shows a text for.
enum InstallAction : std::int32_t {
  // Written to the context's current action, which the progress page reads each time it is
  // refreshed.
  kActionPackages = 1,
  kActionUpgrade = 2,
  kActionDrivers = 3,
  kActionPrinter = 5,
  kActionPort = 7,
  kActionCleanUp = 11,
  kActionDone = 12,
};

// The progress each action adds; the clean-up's share is per architecture.
constexpr std::int32_t kPackageShare = 5;
// Before clean-up the shares add up to at most 5+5+20+20+20+5+5 = 80; CleanUpAction then sets 100
// outright. The integer division in the per-driver and per-package shares can lose a few points
// along the way.
constexpr std::int32_t kRestartShare = 20;
constexpr std::int32_t kUpgradeShare = 20;
constexpr std::int32_t kCleanUpShare = 5;
constexpr std::int32_t kProgressDone = 100;

// A published package of the same architecture as `package` with its version.
bool SamePublishedPackage(const CPackage& listed, const CPackage& package) {
  // An architecture counts as shared only when both packages cover it. A package covering x86 and
  // x64 therefore matches a listed package that covers x64 only.
  const bool sameArchitecture =
      (package.m_bCoversx86 && listed.m_bCoversx86) || (package.m_bCoversx64 && listed.m_bCoversx64);
  return sameArchitecture && SameVersion(listed.m_DriverVersion, package.m_DriverVersion);
}

}  // namespace

CInstallStep::CInstallStep() : CStepBase({u"Installation Step: SUCCESS", u"Installation Step: FAILED"}) {}

void CInstallStep::ShowError() { ShowErrorForTheMoment(); }

// Each action below calls into these record classes, so the binding must come before the first
// action.
void CInstallStep::BindInstallRecords() const {
  BindRecords<CPackage>();
  BindRecords<CDriverRecord>();
  BindRecords<CPortRecord>();
  BindRecords<CPrinterRecord>();
}

// The context is updated either way; only the visible page is skipped when silent or without a
// wizard link.
void CInstallStep::RefreshProgress() {
  if (!m_pContext->m_bSilent && m_pWizardLink) RefreshWizardPage(*m_pWizardLink);
}

void CInstallStep::SetAction(std::int32_t action) {
  m_pContext->m_nCurrentAction = action;
  RefreshProgress();
}

void CInstallStep::AddProgress(std::int32_t share) {
  m_pContext->m_nProgress += share;
  RefreshProgress();
}

bool CInstallStep::PackageAction(CPackage* package) {
  SetAction(kActionPackages);
  // A missing package fails with the general error, so the callers stop unless both architectures
  // have a current package.
  if (!package) {
    m_pContext->m_nErrorCode = kSetupErrorGeneralFailure;
    return false;
  }
  const CPackage* published = m_pContext->m_pInstalledPackages
                                  ? m_pContext->m_pInstalledPackages->FindIf(
                                        [&](const CPackage& listed) { return SamePublishedPackage(listed, *package); })
                                  : nullptr;
  // An equal package is already published: the new one goes by its published INF.
  bool done = published != nullptr;
  if (published) {
    package->m_strPublishedInfPath = published->m_strPublishedInfPath;
  } else {
    // A package that is already published is reused and not installed again.
    done = package->InstallPackage();
  }
  AddProgress(kPackageShare);
  // Copied in both branches, so after a reuse the context holds whatever error code the package
  // record carries.
  m_pContext->m_nErrorCode = package->m_nErrorCode;
  return done;
}

void CInstallStep::RestartPrintSubsystem() {
  const bool upgrade =
      m_pContext->m_eUpgradeScenariox86 == kScenarioUpgrade || m_pContext->m_eUpgradeScenariox64 == kScenarioUpgrade;
  // No restart and no progress share when the strategy needs none and neither architecture
  // upgrades.
  if (m_pContext->m_ePreventRebootStrategy == kNoRestartNeeded && !upgrade) return;
  // A restart that fails leaves files in use; the driver installation reports what that costs.
  RebootPrintSubSystem();
  AddProgress(kRestartShare);
}

bool CInstallStep::UpgradeAction(CDriverRecordList* installed, const CPackage* package) {
  SetAction(kActionUpgrade);
  const std::int32_t count = installed ? installed->GetCount() : 0;
  // With no installed drivers or no package, the full share is still added so that the progress
  // keeps its total, but the upgrade counts as failed.
  if (count == 0 || !package) {
    AddProgress(kUpgradeShare);
    return false;
  }
  // For example, 3 drivers give 20/3 = 6 each, so 18 is added in all. With more than 20 drivers
  // the share is 0 and nothing is added.
  const std::int32_t share = kUpgradeShare / count;
  std::int32_t result = kDriverFailed;
  std::int32_t index = 0;
  for (CDriverRecord& driver : *installed) {
    // The first driver goes in as the package has it; the others are forced over a differing configuration.
    const std::uint8_t force = driver.m_bConfigMismatch && index > 0 ? 1 : 0;
    result = driver.InstallDriver(*package, force);
    if (share > 0) AddProgress(share);
    // A driver needing a restart still counts as success; only the context's reboot flag records
    // it.
    if (result == kDriverNeedsRestart) m_pContext->m_bRebootNeeded = 1;
    // Drivers after the failed one are not attempted, and no further progress is added.
    if (result == kDriverFailed) break;
    ++index;
  }
  // Since count is above 0 the loop runs at least once, so result holds the last driver's answer,
  // not its starting value.
  return result != kDriverFailed;
}

bool CInstallStep::UpgradeBothArchitectures() {
  // Skipped entirely when the x86 scenario is not an upgrade; the x64 one is tried only if this
  // one succeeded.
  if (m_pContext->m_eUpgradeScenariox86 == kScenarioUpgrade &&
      !UpgradeAction(m_pContext->m_pDriversx86, m_pContext->m_pCurrentPackagex86)) {
    return false;
  }
  if (m_pContext->m_eUpgradeScenariox64 == kScenarioUpgrade) {
    return UpgradeAction(m_pContext->m_pDriversx64, m_pContext->m_pCurrentPackagex64);
  }
  return true;
}

bool CInstallStep::PortAction() {
  SetAction(kActionPort);
  CPortRecord* port = m_pContext->m_pChosenPort;
  // No chosen port fails without touching the context's error code, which keeps its earlier value.
  if (!port) return false;
  // A port that is installed already serves as it is.
  if (port->m_bCreated) return true;
  const bool created = port->InstallPrintPort();
  m_pContext->m_nErrorCode = port->m_nErrorCode;
  return created;
}

bool CInstallStep::DriverAction() {
  SetAction(kActionDrivers);
  // x86 first, then x64; an architecture with no driver record, or one already installed, is
  // skipped.
  for (auto [driver, package] : {std::pair{m_pContext->m_pDriverToInstallx86, m_pContext->m_pCurrentPackagex86},
                                 std::pair{m_pContext->m_pDriverToInstallx64, m_pContext->m_pCurrentPackagex64}}) {
    if (!driver || driver->m_bInstalled) continue;
    // A driver with no package for its architecture fails with the general error.
    if (!package) {
      m_pContext->m_nErrorCode = kSetupErrorGeneralFailure;
      return false;
    }
    const std::int32_t result = driver->InstallDriver(*package, 0);
    m_pContext->m_nErrorCode = driver->m_nErrorCode;
    if (result == kDriverNeedsRestart) m_pContext->m_bRebootNeeded = 1;
    if (result == kDriverFailed) return false;
  }
  return true;
}

bool CInstallStep::PrinterAction() {
  SetAction(kActionPrinter);
  CPrinterRecord* printer = m_pContext->m_pPrinterToInstall;
  if (!printer) return false;
  // A printer that is already installed counts as success and leaves the error code untouched.
  if (printer->m_bInstalled) return true;
  const bool installed = printer->InstallPrinter();
  m_pContext->m_nErrorCode = printer->m_nErrorCode;
  return installed;
}

void CInstallStep::CleanUpAction() {
  SetAction(kActionCleanUp);
  CPackageList* installed = m_pContext->m_pInstalledPackages;
  const std::int32_t count = installed ? installed->GetCount() : 0;
  // covers picks the architecture flag to test, so one lambda serves both architectures. Each
  // listed package covering that architecture and older than the current package is removed.
  const auto removeOlder = [&](const CPackage* reference, std::uint8_t CPackage::*covers) {
    // Nothing listed: the full share is added at once.
    if (count == 0) {
      AddProgress(kCleanUpShare);
      return;
    }
    // For example, 2 listed packages give 5/2 = 2 each; with more than 5 listed the share is 0.
    const std::int32_t share = kCleanUpShare / count;
    for (CPackage& listed : *installed) {
      // Without a current package for the architecture nothing is removed, but the shares are
      // still added.
      if (reference && listed.*covers && VersionLower(listed.m_DriverVersion, reference->m_DriverVersion)) {
        listed.RemovePackage();
      }
      if (share > 0) AddProgress(share);
    }
  };
  removeOlder(m_pContext->m_pCurrentPackagex86, &CPackage::m_bCoversx86);
  removeOlder(m_pContext->m_pCurrentPackagex64, &CPackage::m_bCoversx64);
  // The counters are set outright, so the page ends at 100 whatever the shares added up to.
  m_pContext->m_nCurrentAction = kActionDone;
  m_pContext->m_nProgress = kProgressDone;
  RefreshProgress();
}
