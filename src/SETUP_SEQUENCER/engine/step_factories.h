#pragma once
// The two factories of a session: the wizard's steps, or those of a session without windows.

#include "engine/step_factory.h"

class CUIFactory final : public CStepFactory {
 public:
  CStep* CreateSystemDiagnosisStep() override;
  CStep* CreateLicenseStep() override;
  CStep* CreateInstallationModeStep() override;
  CStep* CreatePrinterAddressStep() override;
  CStep* CreateTavrelStep() override;
  CStep* CreateSharingStep() override;
  CStep* CreateInstallStep() override;
  CStep* CreateFinishStep() override;
  CStep* CreatePrinterListStep() override;
  CStep* CreateDriverListStep() override;
  CStep* CreateConfirmationStep() override;
  CStep* CreateUninstallStep() override;
};

class CSilentFactory final : public CStepFactory {
 public:
  CStep* CreateSystemDiagnosisStep() override;
  CStep* CreateLicenseStep() override;
  CStep* CreateInstallationModeStep() override;
  CStep* CreatePrinterAddressStep() override;
  CStep* CreateTavrelStep() override;
  CStep* CreateSharingStep() override;
  CStep* CreateInstallStep() override;
  CStep* CreateFinishStep() override;
  CStep* CreatePrinterListStep() override;
  CStep* CreateDriverListStep() override;
  CStep* CreateConfirmationStep() override;
  CStep* CreateUninstallStep() override;
};

// A new factory for a silent session or one with windows; null without memory.
CStepFactory* MakeSessionFactory(bool silent);
