#pragma once
// The removal steps: the printers and the orphan drivers of the product to remove, the confirmation, and the
// removal itself with the drivers no remaining printer needs and, when nothing of the product is left, the
// driver packages. The interactive steps ask their pages; the silent ones take every installed printer and
// every orphan driver and remove them without pages.

#include <cstdint>

#include "context/setup_context.h"
#include "install_steps/install_step.h"
#include "steps/step_base.h"

class CPrinterListStep : public CStepBase {
 public:
  CPrinterListStep();
  // 1 cancelled; 2 or 3 OnSuccess; 4 drops the selection; any other OnFailure.
  void Report() override;
  // Keeps the page's choice, when the page was shown, as the printers to remove.
  void OnSuccess() override;
  void ShowError() override {}

 protected:
  // The context's printers to remove become copies of `chosen`'s entries; none when it is empty.
  void KeepSelection(const CPrinterRecordList* chosen);

  bool m_bPageShown = false;
};

class CUIPrinterListStep final : public CPrinterListStep {
 public:
  void Run() override;
};

class CSilentPrinterListStep final : public CPrinterListStep {
 public:
  void Run() override;
};

class CDriverListStep : public CStepBase {
 public:
  CDriverListStep();
  void Report() override;
  // Keeps the page's choice, when the page was shown, as the drivers to remove.
  void OnSuccess() override;
  void ShowError() override {}

 protected:
  void KeepSelection(const CDriverRecordList* chosen);
  bool m_bPageShown = false;
  // Installed drivers of the product that no printer uses.
  bool HasOrphans() const;
};

class CUIDriverListStep final : public CDriverListStep {
 public:
  void Run() override;
};

class CSilentDriverListStep final : public CDriverListStep {
 public:
  void Run() override;
};

class CConfirmationStep : public CStepBase {
 public:
  CConfirmationStep();
  void Report() override;
  void ShowError() override {}

 protected:
  bool SomethingSelected() const;
};

class CUIConfirmationStep final : public CConfirmationStep {
 public:
  void Run() override;
};

class CSilentConfirmationStep final : public CConfirmationStep {
 public:
  void Run() override;
};

class CUninstallStep : public CInstallStep {
 public:
  CUninstallStep();
  // Always OnSuccess, which turns into OnFailure when a removal failed.
  void Report() override;
  void OnSuccess() override;
  // The kept error dialog, not the install step's dialog for the moment.
  void ShowError() override;

 protected:
  // The removal, under the progress page when `showsPages`; false when nothing is selected, which leaves
  // nothing to do but the packages when nothing else of the product is installed.
  bool RemoveSelection(bool showsPages);

 private:
  void RemovePrinters();
  void RemoveDriversOfRemovedPrinters();
  void RemoveSelectedDrivers();
  // False when a package stays published.
  bool RemovePackages();
  // After the removals: the packages go when nothing else of the product is left; sets the removal result.
  void RemoveProduct();
  // Removes the listed driver `driver` stands for; its record, or null when it is not listed.
  CDriverRecord* RemoveDriver(const CDriverRecord& driver);
  bool UsedByRemainingPrinter(const CDriverRecord& driver) const;
  void NoteRemovalError(std::int32_t errorCode);
  // A removal that could not list the product cannot complete it: the removal fails, with the reason unless
  // a removal of its own failed first.
  void NoteUnlistedInstallation();

  std::uint8_t m_bRemovalFailed = 0;
  CDriverRecordList m_driversOfRemovedPrinters;
  CPrinterRecordList m_remainingPrinters;
};

class CUIUninstallStep final : public CUninstallStep {
 public:
  void Run() override;
};

class CSilentUninstallStep final : public CUninstallStep {
 public:
  void Run() override;
};

// Whether the installed printers, drivers or packages could not be listed.
bool InstallationUnlisted(const CSetupContext& context);
// Whether anything of the product is installed: a printer, or an x86 or x64 driver; also what could not be
// listed, which may be there.
bool ProductRemains(const CSetupContext& context);
