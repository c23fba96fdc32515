#pragma once
// The step factories: one creator per step kind; the interactive factory makes the wizard's steps, the silent
// factory those of a session without windows. A creator answers null when the step cannot be allocated.

#include <string_view>

class CStep;

class CStepFactory {
 public:
  virtual ~CStepFactory() = default;
  virtual CStep* CreateSystemDiagnosisStep() = 0;
  virtual CStep* CreateLicenseStep() = 0;
  virtual CStep* CreateInstallationModeStep() = 0;
  virtual CStep* CreatePrinterAddressStep() = 0;
  virtual CStep* CreateTavrelStep() = 0;
  virtual CStep* CreateSharingStep() = 0;
  virtual CStep* CreateInstallStep() = 0;
  virtual CStep* CreateFinishStep() = 0;
  virtual CStep* CreatePrinterListStep() = 0;
  virtual CStep* CreateDriverListStep() = 0;
  virtual CStep* CreateConfirmationStep() = 0;
  virtual CStep* CreateUninstallStep() = 0;
};

class CUIFactory;      // engine/step_factories.h
class CSilentFactory;  // engine/step_factories.h

// A new step of the kind `name` names (exact, with case), carrying that name; null for any other name.
CStep* CreateStepByName(CStepFactory& factory, std::u16string_view name);
