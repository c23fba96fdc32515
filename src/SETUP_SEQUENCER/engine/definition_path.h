#pragma once
// The definition paths: the ordered step names of an installation (express, custom, upgrade) or a removal.
// The engine keeps its position on the path as the current name, which the path operations move.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class CStepHistory;

inline constexpr char16_t kLicenseStepName[] = u"LicenseStep";
inline constexpr char16_t kSystemDiagnosisStepName[] = u"SystemDiagnosisStep";
inline constexpr char16_t kInstallationModeStepName[] = u"InstallationModeStep";
inline constexpr char16_t kPrinterAddressStepName[] = u"PrinterAddressStep";
inline constexpr char16_t kTavrelStepName[] = u"TavrelStep";
inline constexpr char16_t kSharingStepName[] = u"SharingStep";
inline constexpr char16_t kInstallStepName[] = u"InstallStep";
inline constexpr char16_t kFinishStepName[] = u"FinishStep";
inline constexpr char16_t kPrinterListStepName[] = u"PrinterListStep";
inline constexpr char16_t kDriverListStepName[] = u"DriverListStep";
inline constexpr char16_t kConfirmationStepName[] = u"ConfirmationStep";
inline constexpr char16_t kUninstallStepName[] = u"UninstallStep";

class CDefinitionPath {
 public:
  virtual ~CDefinitionPath() = default;

  // Moves the current name to the first step of the path and answers it.
  std::u16string GetFirstStepName(std::u16string& currentName) const;
  // The step after the current name's first entry; empty for an empty or unknown current name and after the
  // last entry. The current name becomes the answer.
  std::u16string GetNextStepName(std::u16string& currentName) const;
  // The current name becomes the history's top name (empty when there is none), which is popped and answered.
  static std::u16string PopPreviousStepName(CStepHistory& history, std::u16string& currentName);

  const std::vector<std::u16string>& StepNames() const { return m_stepNames; }

 protected:
  explicit CDefinitionPath(std::initializer_list<const char16_t*> names);

 private:
  std::vector<std::u16string> m_stepNames;
};

class CExpressDefinitionPath : public CDefinitionPath {
 public:
  CExpressDefinitionPath();
};

// The same steps as the express path: the custom choices are made on the same pages.
class CCustomDefinitionPath : public CDefinitionPath {
 public:
  CCustomDefinitionPath();
};

class CUpgradeDefinitionPath : public CDefinitionPath {
 public:
  CUpgradeDefinitionPath();
};

class CUninstallDefinitionPath : public CDefinitionPath {
 public:
  CUninstallDefinitionPath();
};

// Installation type 1 express (a removal when the setup mode is not 1), 2 custom, 3 upgrade; any other type
// gives the express path. Null when memory is exhausted.
std::unique_ptr<CDefinitionPath> CreateDefinitionPath(std::int32_t installationType, std::int32_t setupMode);
