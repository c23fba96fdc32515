#pragma once
// The system diagnosis: whether this workstation can be set up at all, and whether the installation is an
// upgrade. An installation runs every check in order and stops at the first that fails; a removal needs a
// supported system, an administrator and the product's packages (or, when they are gone, nothing else of the
// product left), and gathers what is installed whatever it finds.

#include "steps/step_base.h"

class CSystemDiagnosisStep : public CStepBase {
 public:
  CSystemDiagnosisStep();
  void Run() override {}
  // State code 3 (never recorded for Back): OnSuccess; any other: OnFailure.
  void Report() override;

 protected:
  // The checks of the session's setup mode; leaves state code 3 when the workstation passes, else 35.
  void Diagnose();

 private:
  bool RunInstallChecks();
  // False when the session's packages cannot be read while the product may still be installed.
  bool RunRemovalChecks();
  bool CheckSupportedPlatform();
  bool CheckUserRights();
  bool CheckSpooler();
  bool CheckPackageIntegrity();
  bool CheckPointAndPrint();
  bool CheckDowngrade();
  bool GatherInstallation();
  // The check's outcome as its error code: 0 when it passes, else `errorCode`.
  bool Passes(bool passed, std::int32_t errorCode);
};

class CUISystemDiagnosisStep : public CSystemDiagnosisStep {
 public:
  void Run() override;
  // Shows the error of the failing check before the failure is recorded.
  void OnFailure() override;
};

class CSilentSystemDiagnosisStep : public CSystemDiagnosisStep {
 public:
  void Run() override;
};
