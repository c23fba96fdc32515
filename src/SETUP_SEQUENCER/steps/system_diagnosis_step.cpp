#include "steps/system_diagnosis_step.h"

#include <algorithm>
#include <string>

#include "context/setup_context.h"
#include "records/package.h"
#include "records/printer_record.h"
#include "records/setup_error_codes.h"

namespace {

constexpr std::int32_t kInstallation = 1;
constexpr std::int32_t kUpgradeScenario = 2;
constexpr std::int32_t kUpgradeType = 3;

constexpr std::int32_t kWindows2000 = 1;
constexpr std::int32_t kWindowsXp = 2;
constexpr std::int32_t kServicePack2 = 3;

// The names the error texts put together, by the kinds the system acquisition leaves (kind 0 and kinds
// beyond the table have none).
constexpr const char16_t* kOsNames[] = {
    u"",
    u"Windows 2000",
    u"Windows XP",
    u"Windows Server 2003",
    u"Windows Server 2003 R2",
    u"Windows Vista",
    u"Windows Server 2008",
    u"Windows 7",
    u"Windows Server 2008 R2 / Windows 7 Server ",
};
constexpr const char16_t* kServicePackNames[] = {u"", u"RTM", u"SP1", u"SP2", u"SP3", u"SP4"};
constexpr const char16_t* kProductNames[] = {u"", u"Jiv FYK", u"Jiv PS3", u"Jiv FYK2"};

template <std::size_t Count>
std::u16string NameOf(const char16_t* const (&names)[Count], std::int32_t kind) {
  return kind > 0 && static_cast<std::size_t>(kind) < Count ? names[kind] : u"";
}

}  // namespace

CSystemDiagnosisStep::CSystemDiagnosisStep() : CStepBase({u"Diagnosis Step: SUCCESS", u"Diagnosis Step: FAILED"}) {
  m_nStateCode = kStateUndecided;
}

void CSystemDiagnosisStep::Report() {
  if (m_nStateCode == kStateNextUnrecorded) {
    OnSuccess();
  } else {
    OnFailure();
  }
}

void CSystemDiagnosisStep::Diagnose() {
  m_nStateCode = kStateUndecided;
  if (!m_pContext) return;
  if (m_pContext->m_eSetupMode == kInstallation) {
    if (!RunInstallChecks()) return;
    if (m_pContext->m_eUpgradeScenariox86 == kUpgradeScenario ||
        m_pContext->m_eUpgradeScenariox64 == kUpgradeScenario) {
      m_pContext->m_eInstallationType = kUpgradeType;
    }
  } else {
    if (!CheckSupportedPlatform() || !CheckUserRights() || !RunRemovalChecks()) return;
  }
  m_nStateCode = kStateNextUnrecorded;
}

bool CSystemDiagnosisStep::RunInstallChecks() {
  return CheckSupportedPlatform() && CheckUserRights() && CheckSpooler() && CheckPackageIntegrity() &&
         CheckPointAndPrint() && CheckDowngrade() && GatherInstallation();
}

bool CSystemDiagnosisStep::RunRemovalChecks() {
  // The product's printers and drivers are found through its packages: without them the removal would list
  // nothing and end as if it had removed everything, unless nothing of the product is left indeed.
  BindRecords<CPackage>();
  if (!m_pContext->AnalyseInputPackage()) {
    // A reason that passes (a stopped spooler, a file that cannot be read now) kept the analysis from telling
    // what is left: that is the one to show, as a later removal may finish.
    const std::int32_t reason = m_pContext->m_nErrorCode;
    const bool passing = reason == kSetupErrorSpoolerStopped || reason == kSetupErrorGeneralFailure;
    return Passes(false, passing ? reason : kSetupErrorPackageCorrupted);
  }
  // The product's packages are gone and nothing else of it is left: there is nothing to list or remove.
  if (m_pContext->m_bNothingLeft) return true;
  if (m_pContext->m_bOnlyPackagesLeft) {
    // An earlier removal stopped between its packages: the one left is all there is to remove.
    m_pContext->AcquireInstalledPackages();
  } else {
    // Otherwise a removal goes on whatever it finds: it removes what it can.
    m_pContext->AcquireInstalledPrinters();
    GatherInstallation();
  }
  m_pContext->ResolvePublishedPackages();
  return true;
}

bool CSystemDiagnosisStep::Passes(bool passed, std::int32_t errorCode) {
  m_pContext->m_nErrorCode = passed ? 0 : errorCode;
  return passed;
}

bool CSystemDiagnosisStep::CheckSupportedPlatform() {
  Log(kLogAlways, u"Diagnosis step 1: SupportedPlatformDetection");
  const bool acquired = m_pContext->AcquireSystemInfo();
  const std::int32_t version = m_pContext->m_eOsVersion;
  SetErrorValue(ErrorValue::System, NameOf(kOsNames, version) + NameOf(kServicePackNames, m_pContext->m_eServicePack));
  // Windows 2000 is refused, and Windows XP before its second service pack.
  const bool supportedVersion =
      version > kWindowsXp || (version == kWindowsXp && m_pContext->m_eServicePack >= kServicePack2);
  return Passes(acquired && version > kWindows2000 && supportedVersion && m_pContext->m_eOsArchitecture != 0 &&
                    m_pContext->m_eOsGeneration != 0,
                kSetupErrorUnsupportedPlatform);
}

bool CSystemDiagnosisStep::CheckUserRights() {
  Log(kLogAlways, u"Diagnosis step 2 \u2013 Verify the User rights");
  const bool acquired = m_pContext->AcquireOperatorCredentials();
  return Passes(acquired && m_pContext->m_nAdministrator == 1, kSetupErrorNotAdministrator);
}

bool CSystemDiagnosisStep::CheckSpooler() {
  Log(kLogAlways, u"Diagnosis step 3 \u2013 Check Spooler Status");
  bool running = GetSpoolerStatus() == kSpoolerRunning;
  if (!running) {
    StartPrintSubSystem();
    running = GetSpoolerStatus() == kSpoolerRunning;
  }
  return Passes(running, kSetupErrorSpoolerStopped);
}

bool CSystemDiagnosisStep::CheckPackageIntegrity() {
  Log(kLogAlways, u"Diagnosis step 4 \u2013 Verify the package integrity");
  BindRecords<CPackage>();
  CPackage* const local = m_pContext->AnalyseInputPackage() ? m_pContext->m_pLocalPackage : nullptr;
  if (!local) return Passes(false, kSetupErrorPackageCorrupted);
  // The files of a multi-platform package are not checked.
  if (local->m_bMultiPlatform) return Passes(true, kSetupErrorPackageCorrupted);
  if (!local->CheckPackageIntegrity()) return Passes(false, kSetupErrorPackageCorrupted);
  CPackage* const additional = m_pContext->m_pAdditionalPackage;
  return Passes(!additional || additional->CheckPackageIntegrity(), kSetupErrorPackageCorrupted);
}

bool CSystemDiagnosisStep::CheckPointAndPrint() {
  Log(kLogAlways, u"Diagnosis step 5 \u2013 Point and Print detection");
  BindRecords<CPrinterRecord>();
  // A listing that failed does not stop the diagnosis; what was listed still counts.
  m_pContext->AcquireInstalledPrinters();
  const CPrinterRecordList* printers = m_pContext->m_pInstalledPrinters;
  if (printers && std::ranges::any_of(*printers, [](const CPrinterRecord& printer) { return printer.m_bConnection; })) {
    return Passes(false, kSetupErrorRemotePrinter);
  }
  m_pContext->m_nErrorCode = kSetupErrorNone;
  return true;
}

bool CSystemDiagnosisStep::CheckDowngrade() {
  Log(kLogAlways, u"Diagnosis step 6 \u2013 Downgrade detection");
  m_pContext->AnalyseUpgradeScenario();
  SetErrorValue(ErrorValue::Product, NameOf(kProductNames, m_pContext->m_eProduct));
  // A failed analysis does not stop the installation; only a newer driver already installed does.
  return m_pContext->m_nErrorCode != kSetupErrorNewerDriverInstalled;
}

bool CSystemDiagnosisStep::GatherInstallation() {
  m_pContext->AnalysePreventRebootStrategy();
  const bool drivers = m_pContext->AcquireInstalledDrivers();
  const bool packages = m_pContext->AcquireInstalledPackages();
  return Passes(drivers && packages, kSetupErrorGeneralFailure);
}

void CUISystemDiagnosisStep::Run() {
  CreateErrorDialog();
  Diagnose();
  Report();
}

void CUISystemDiagnosisStep::OnFailure() {
  ShowError();
  CSystemDiagnosisStep::OnFailure();
}

void CSilentSystemDiagnosisStep::Run() {
  Diagnose();
  Report();
}
