// The removal: the selected printers, the drivers only they used, the selected orphan drivers, and the
// driver packages once nothing of the product is left (also when nothing was there to select).

#include "base/strings.h"
#include "context/setup_context.h"
#include "install_steps/uninstall_steps.h"
#include "records/version_order.h"
#include "records/driver_record.h"
#include "records/model.h"
#include "records/package.h"
#include "records/printer_record.h"
#include "records/setup_error_codes.h"
#include "wizard/wizard_link.h"

namespace {

// Removal results the finish page and the front end read.
constexpr std::int32_t kSomethingRemains = 1;
constexpr std::int32_t kEverythingRemoved = 2;

const std::u16string* ModelNameOf(const CDriverRecord& driver) {
  return driver.m_pModel ? &driver.m_pModel->GetName() : nullptr;
}

CDriverRecord* FirstDriverNamed(CDriverRecordList* drivers, const std::u16string& name) {
  if (!drivers) return nullptr;
  return drivers->FindIf([&](const CDriverRecord& driver) {
    const std::u16string* model = ModelNameOf(driver);
    return model && *model == name;
  });
}

// A multi-platform package may come twice, as the local and the additional package: the same object, or two
// records of the same published INF.
bool SamePackage(const CPackage* a, const CPackage* b) {
  if (a == b) return true;
  if (!a || !b || a->m_strPublishedInfPath.empty()) return false;
  return lstrcmpiW(a->m_strPublishedInfPath.c_str(), b->m_strPublishedInfPath.c_str()) == 0;
}

bool Covers(const CPackage* package, std::int32_t architecture) {
  if (!package) return false;
  return architecture == CDriverRecord::kx86 ? package->m_bCoversx86 != 0 : package->m_bCoversx64 != 0;
}

}  // namespace

CUninstallStep::CUninstallStep() : CInstallStep({u"UnInstallation Step: SUCCESS", u"UnInstallation Step: FAILED"}) {}

void CUninstallStep::Report() { OnSuccess(); }

void CUninstallStep::OnSuccess() {
  if (m_bRemovalFailed) {
    OnFailure();
    return;
  }
  CStepBase::OnSuccess();
}

void CUninstallStep::ShowError() { CStepBase::ShowError(); }

void CUninstallStep::NoteRemovalError(std::int32_t errorCode) {
  if (errorCode == 0) return;
  m_bRemovalFailed = 1;
  if (m_pContext->m_nFirstRemovalError == 0) m_pContext->m_nFirstRemovalError = errorCode;
}

void CUninstallStep::NoteUnlistedInstallation() {
  if (!InstallationUnlisted(*m_pContext)) return;
  Log(kLogAdvanced,
      u"UnInstallation Step: the installed printers, drivers or packages could not be listed, the packages stay");
  // A spooler still stopped is a reason the user can mend before the next removal.
  NoteRemovalError(GetSpoolerStatus() == kSpoolerNotRunning ? kSetupErrorSpoolerStopped : kSetupErrorGeneralFailure);
  // The error shown is the first the removal met: a removal's own says more than a listing that failed.
  m_pContext->m_nErrorCode = m_pContext->m_nFirstRemovalError;
}

void CUninstallStep::RemovePrinters() {
  CPrinterRecord* const before = m_pContext->m_pPrinterToInstall;
  for (const CPrinterRecord& selected : *m_pContext->m_pPrintersToRemove) {
    // The installed entry itself is removed, so that the context's update drops it.
    CPrinterRecord* printer = m_pContext->m_pInstalledPrinters
                                  ? m_pContext->m_pInstalledPrinters->FindIf(
                                        [&](const CPrinterRecord& p) { return p.IsEqual(selected); })
                                  : nullptr;
    CPrinterRecord removed = selected;
    if (!printer) printer = &removed;
    // The progress page names the printer being removed.
    m_pContext->m_pPrinterToInstall = printer;
    // A printer that stays keeps its drivers.
    if (!printer->RemovePrinter()) m_remainingPrinters.Append(*printer);
    m_pContext->m_nErrorCode = printer->m_nErrorCode;
    NoteRemovalError(printer->m_nErrorCode);
    RefreshProgress();
  }
  m_pContext->m_pPrinterToInstall = before;
}

CDriverRecord* CUninstallStep::RemoveDriver(const CDriverRecord& driver) {
  CDriverRecordList* drivers =
      driver.m_eArchitecture == CDriverRecord::kx86 ? m_pContext->m_pDriversx86 : m_pContext->m_pDriversx64;
  CDriverRecord* listed =
      drivers ? drivers->FindIf([&](const CDriverRecord& entry) { return entry.IsEqual(driver); }) : nullptr;
  if (!listed) return nullptr;
  const CPackage* local = m_pContext->m_pLocalPackage;
  const CPackage* additional = m_pContext->m_pAdditionalPackage;
  std::int32_t result = kDriverFailed;
  bool called = false;
  if (Covers(local, listed->m_eArchitecture)) {
    result = listed->RemoveDriver(*local);
    called = true;
  }
  // A multi-platform package is both: its driver goes once.
  if (!SamePackage(additional, local) && Covers(additional, listed->m_eArchitecture)) {
    result = listed->RemoveDriver(*additional);
    called = true;
  }
  if (!called) return listed;
  if (result == kDriverNeedsRestart) m_pContext->m_bRebootNeeded = 1;
  if (result == kDriverFailed) NoteRemovalError(listed->m_nErrorCode);
  return listed;
}

bool CUninstallStep::UsedByRemainingPrinter(const CDriverRecord& driver) const {
  const std::u16string* model = ModelNameOf(driver);
  if (!model) return false;
  for (const CPrinterRecord& printer : m_remainingPrinters) {
    if (printer.m_strDriverName == *model) return true;
  }
  return false;
}

void CUninstallStep::RemoveDriversOfRemovedPrinters() {
  m_driversOfRemovedPrinters.Clear();
  if (m_pContext->m_pPrintersToRemove) {
    for (const CPrinterRecord& printer : *m_pContext->m_pPrintersToRemove) {
      for (CDriverRecordList* drivers : {m_pContext->m_pDriversx86, m_pContext->m_pDriversx64}) {
        const CDriverRecord* driver = FirstDriverNamed(drivers, printer.m_strDriverName);
        const bool collected =
            driver && m_driversOfRemovedPrinters.FindIf([&](const CDriverRecord& d) { return d.IsEqual(*driver); });
        if (driver && !collected) m_driversOfRemovedPrinters.Append(*driver);
      }
    }
  }
  // Drivers that a remaining printer still uses stay.
  for (const CDriverRecord& driver : m_driversOfRemovedPrinters) {
    if (!UsedByRemainingPrinter(driver)) RemoveDriver(driver);
  }
}

void CUninstallStep::RemoveSelectedDrivers() {
  if (!m_pContext->m_pDriversToRemove) return;
  CModel* const before = m_pContext->m_pSelectedModel;
  for (const CDriverRecord& selected : *m_pContext->m_pDriversToRemove) {
    // The progress page names the model whose driver is being removed.
    m_pContext->m_pSelectedModel = selected.m_pModel;
    const CDriverRecord* removed = RemoveDriver(selected);
    m_pContext->m_nErrorCode = removed ? removed->m_nErrorCode : selected.m_nErrorCode;
    RefreshProgress();
  }
  m_pContext->m_pSelectedModel = before;
}

bool CUninstallStep::RemovePackages() {
  if (!m_pContext->m_pInstalledPackages) return true;
  bool removed = true;
  CPackage* const x86 = m_pContext->m_pCurrentPackagex86;
  CPackage* const x64 = m_pContext->m_pCurrentPackagex64;
  // A multi-platform package given for both architectures goes once.
  CPackage* const inputs[] = {x86, SamePackage(x86, x64) ? nullptr : x64};
  for (const CPackage& listed : *m_pContext->m_pInstalledPackages) {
    for (CPackage* input : inputs) {
      // An input package removed already has no published INF left.
      if (input && !input->m_strPublishedInfPath.empty() &&
          SameVersion(listed.m_DriverVersion, input->m_DriverVersion) && !input->RemovePackage()) {
        // A package left published is part of the product left behind.
        NoteRemovalError(input->m_nErrorCode);
        removed = false;
      }
    }
  }
  return removed;
}

void CUninstallStep::RemoveProduct() {
  if (ProductRemains(*m_pContext)) {
    m_pContext->m_eRemovalResult = kSomethingRemains;
    return;
  }
  m_pContext->m_eRemovalResult = RemovePackages() ? kEverythingRemoved : kSomethingRemains;
}

bool CUninstallStep::RemoveSelection(bool showsPages) {
  // Printers it could not list may remain, so the print subsystem is not restarted for them.
  const bool unlisted = InstallationUnlisted(*m_pContext);
  const bool printersSelected = m_pContext->m_pPrintersToRemove && !m_pContext->m_pPrintersToRemove->IsEmpty();
  const bool driversSelected = m_pContext->m_pDriversToRemove && !m_pContext->m_pDriversToRemove->IsEmpty();
  if (!printersSelected && !driversSelected) {
    // Nothing to choose from may still leave the packages an installation without printers published.
    if (!ProductRemains(*m_pContext)) {
      BindRecords<CPackage>();
      RemoveProduct();
    }
    NoteUnlistedInstallation();
    return false;
  }

  m_remainingPrinters.Clear();
  if (m_pContext->m_pInstalledPrinters) {
    for (const CPrinterRecord& installed : *m_pContext->m_pInstalledPrinters) {
      const bool selected =
          printersSelected && m_pContext->m_pPrintersToRemove->FindIf(
                                  [&](const CPrinterRecord& chosen) { return chosen.IsEqual(installed); });
      if (!selected) m_remainingPrinters.Append(installed);
    }
  }
  if (showsPages && m_pWizardLink) {
    m_pWizardLink->m_pContext = m_pContext;
    ShowWizardPage(*m_pWizardLink, kStepUninstallation, true);
  }
  BindRecords<CPrinterRecord>();
  BindRecords<CDriverRecord>();
  BindRecords<CPackage>();

  if (printersSelected) RemovePrinters();
  // Printers that went release their drivers' files only once the print subsystem lets them go.
  if (m_remainingPrinters.IsEmpty() && m_pContext->m_ePreventRebootStrategy != kNoRestartNeeded && !m_bRemovalFailed &&
      !unlisted) {
    RebootPrintSubSystem();
  }
  RemoveDriversOfRemovedPrinters();
  RemoveSelectedDrivers();
  m_pContext->Update();
  RemoveProduct();
  NoteUnlistedInstallation();
  return true;
}

void CUIUninstallStep::Run() {
  m_nStateCode = kStateUndecided;
  if (!m_pContext) {
    Report();
    return;
  }
  if (m_pWizardLink) CreateErrorDialog();
  if (RemoveSelection(true)) {
    AskPage(kStepUninstallation);
  } else {
    m_nStateCode = kStateNextUnrecorded;
  }
  Report();
}

void CSilentUninstallStep::Run() {
  m_nStateCode = kStateUndecided;
  if (m_pContext) m_nStateCode = RemoveSelection(false) ? kStateNext : kStateNextUnrecorded;
  Report();
}
