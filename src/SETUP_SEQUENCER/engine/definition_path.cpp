/*
 * Holds each definition path's ordered step names and moves a current name held by the caller
 * along them: to the first step, to the step after the current one, or back to the top of a step
 * history, which is then popped. CreateDefinitionPath picks the path class from the installation
 * type and the setup mode.
 */
#include "engine/definition_path.h"

#include <algorithm>
#include <new>

#include "engine/step_history.h"

namespace {

constexpr std::int32_t kTypeExpress = 1;
constexpr std::int32_t kTypeCustom = 2;
constexpr std::int32_t kTypeUpgrade = 3;
constexpr std::int32_t kSetupModeInstallation = 1;

// Express and custom installations walk the same steps.
constexpr std::initializer_list<const char16_t*> kInstallationSteps = {
    kLicenseStepName, kSystemDiagnosisStepName, kInstallationModeStepName, kPrinterAddressStepName,
    kTavrelStepName,  kSharingStepName,         kInstallStepName,          kFinishStepName};

// The nothrow new turns an allocation failure into a null pointer instead of an exception, so
// callers must check the result.
template <typename Path>
std::unique_ptr<CDefinitionPath> NewPath() {
  return std::unique_ptr<CDefinitionPath>(new (std::nothrow) Path);
}

}  // namespace

CDefinitionPath::CDefinitionPath(std::initializer_list<const char16_t*> names)
    : m_stepNames(names.begin(), names.end()) {}

std::u16string CDefinitionPath::GetFirstStepName(std::u16string& currentName) const {
  // On an empty path the current name becomes empty.
  currentName = m_stepNames.empty() ? std::u16string() : m_stepNames.front();
  return currentName;
}

std::u16string CDefinitionPath::GetNextStepName(std::u16string& currentName) const {
  std::u16string next;
  if (!currentName.empty()) {
    // Only the first match counts. On the express path, "InstallStep" gives "FinishStep", while
    // "FinishStep" or an unknown name gives empty.
    const auto found = std::find(m_stepNames.begin(), m_stepNames.end(), currentName);
    if (found != m_stepNames.end() && std::next(found) != m_stepNames.end()) next = *std::next(found);
  }
  currentName = next;
  return next;
}

std::u16string CDefinitionPath::PopPreviousStepName(CStepHistory& history, std::u16string& currentName) {
  // Top is read before Pop, which discards it.
  currentName = history.Top();
  history.Pop();
  return currentName;
}

CExpressDefinitionPath::CExpressDefinitionPath() : CDefinitionPath(kInstallationSteps) {}

CCustomDefinitionPath::CCustomDefinitionPath() : CDefinitionPath(kInstallationSteps) {}

CUpgradeDefinitionPath::CUpgradeDefinitionPath()
    : CDefinitionPath(
          {kLicenseStepName, kSystemDiagnosisStepName, kInstallationModeStepName, kInstallStepName, kFinishStepName}) {}

CUninstallDefinitionPath::CUninstallDefinitionPath()
    : CDefinitionPath({kSystemDiagnosisStepName, kPrinterListStepName, kDriverListStepName, kConfirmationStepName,
                       kUninstallStepName, kFinishStepName}) {}

// The setup mode matters only for type 1: (1, 1) gives express and (1, 2) gives uninstall. Custom
// and upgrade ignore it, and an unknown type gives express even in mode 2.
std::unique_ptr<CDefinitionPath> CreateDefinitionPath(std::int32_t installationType, std::int32_t setupMode) {
  switch (installationType) {
    case kTypeExpress:
      if (setupMode == kSetupModeInstallation) return NewPath<CExpressDefinitionPath>();
      return NewPath<CUninstallDefinitionPath>();
    case kTypeCustom:
      return NewPath<CCustomDefinitionPath>();
    case kTypeUpgrade:
      return NewPath<CUpgradeDefinitionPath>();
    default:
      return NewPath<CExpressDefinitionPath>();
  }
}
