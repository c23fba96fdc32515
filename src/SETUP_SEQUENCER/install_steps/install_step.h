#pragma once
// The install step: publishes the driver packages (or reuses equal published ones), restarts the print
// subsystem when driver files in use must be released, re-installs the installed drivers from the new
// packages in an upgrade, creates the port, installs the drivers and the printer, and removes older packages.
// The interactive step shows the progress page and refreshes it after each action; the silent one has no page.

#include <cstdint>

#include "context/setup_context.h"
#include "steps/step_base.h"

class CInstallStep : public CStepBase {
 public:
  CInstallStep();
  void Run() override {}
  // A dialog made for the moment over the wizard window.
  void ShowError() override;

 protected:
  explicit CInstallStep(StepLogLines lines) : CStepBase(lines) {}

  static constexpr std::int32_t kScenarioUpgrade = 2;      // an upgrade scenario that found an upgrade
  static constexpr std::int32_t kNoRestartNeeded = 1;      // the prevent-reboot strategy that needs no restart
  static constexpr std::int32_t kUpgradeInstallation = 3;  // the installation type of an upgrade
  // The driver operations' answers.
  static constexpr std::int32_t kDriverFailed = 0;
  static constexpr std::int32_t kDriverNeedsRestart = 2;

  // The page and its progress display follow the context's action code and percentage.
  void SetAction(std::int32_t action);
  void AddProgress(std::int32_t share);
  void RefreshProgress();

  // Each action answers whether it succeeded and leaves its error code in the context.
  bool PackageAction(CPackage* package);
  void RestartPrintSubsystem();
  bool UpgradeAction(CDriverRecordList* installed, const CPackage* package);
  // The x86 upgrade where its scenario is one, then the x64 one where its scenario is one and x86 succeeded.
  bool UpgradeBothArchitectures();
  bool PortAction();
  bool DriverAction();
  bool PrinterAction();
  void CleanUpAction();

  // Points every record class the actions use at the session's services.
  void BindInstallRecords() const;
};

class CUIInstallStep final : public CInstallStep {
 public:
  void Run() override;
};

class CSilentInstallStep final : public CInstallStep {
 public:
  void Run() override;
};
