/*
 * Binds each step kind to a concrete class twice: CUIFactory makes the wizard's steps and
 * CSilentFactory makes the steps of a session without windows. Both allocate through NewStep, so a
 * failed allocation answers null instead of throwing. CreateStepByName calls these creators
 * through the CStepFactory interface and names the step it gets back. A null goes back to the
 * engine, which then moves to the finish step or ends. MakeSessionFactory picks one of the two
 * classes by the silent flag, and its signature matches StepFactoryMaker.
 */
#include "engine/step_factories.h"

#include <new>

#include "address_steps/printer_address_step.h"
#include "address_steps/sharing_step.h"
#include "address_steps/tavrel_step.h"
#include "install_steps/finish_step.h"
#include "install_steps/install_step.h"
#include "install_steps/uninstall_steps.h"
#include "records/driver_record.h"
#include "records/printer_record.h"
#include "steps/installation_mode_step.h"
#include "steps/license_step.h"
#include "steps/system_diagnosis_step.h"

namespace {

// A new step, or null when it cannot be allocated.
template <typename Step>
CStep* NewStep() {
  // std::nothrow gives null on failure, not an exception. The step comes back without a name,
  // context or link; its callers set those.
  return new (std::nothrow) Step;
}

}  // namespace

// The wizard's step classes, one per creator of CStepFactory.
CStep* CUIFactory::CreateSystemDiagnosisStep() { return NewStep<CUISystemDiagnosisStep>(); }
CStep* CUIFactory::CreateLicenseStep() { return NewStep<CUILicenseStep>(); }
CStep* CUIFactory::CreateInstallationModeStep() { return NewStep<CUIInstallationModeStep>(); }
CStep* CUIFactory::CreatePrinterAddressStep() { return NewStep<CUIPrinterAddressStep>(); }
CStep* CUIFactory::CreateTavrelStep() { return NewStep<CUITavrelStep>(); }
CStep* CUIFactory::CreateSharingStep() { return NewStep<CUISharingStep>(); }
CStep* CUIFactory::CreateInstallStep() { return NewStep<CUIInstallStep>(); }
CStep* CUIFactory::CreateFinishStep() { return NewStep<CUIFinishStep>(); }
CStep* CUIFactory::CreatePrinterListStep() { return NewStep<CUIPrinterListStep>(); }
CStep* CUIFactory::CreateDriverListStep() { return NewStep<CUIDriverListStep>(); }
CStep* CUIFactory::CreateConfirmationStep() { return NewStep<CUIConfirmationStep>(); }
CStep* CUIFactory::CreateUninstallStep() { return NewStep<CUIUninstallStep>(); }

// The same kinds without windows, in the same order.
CStep* CSilentFactory::CreateSystemDiagnosisStep() { return NewStep<CSilentSystemDiagnosisStep>(); }
CStep* CSilentFactory::CreateLicenseStep() { return NewStep<CSilentLicenseStep>(); }
CStep* CSilentFactory::CreateInstallationModeStep() { return NewStep<CSilentInstallationModeStep>(); }
CStep* CSilentFactory::CreatePrinterAddressStep() { return NewStep<CSilentPrinterAddressStep>(); }
CStep* CSilentFactory::CreateTavrelStep() { return NewStep<CSilentTavrelStep>(); }
CStep* CSilentFactory::CreateSharingStep() { return NewStep<CSilentSharingStep>(); }
CStep* CSilentFactory::CreateInstallStep() { return NewStep<CSilentInstallStep>(); }
CStep* CSilentFactory::CreateFinishStep() { return NewStep<CSilentFinishStep>(); }
CStep* CSilentFactory::CreatePrinterListStep() { return NewStep<CSilentPrinterListStep>(); }
CStep* CSilentFactory::CreateDriverListStep() { return NewStep<CSilentDriverListStep>(); }
CStep* CSilentFactory::CreateConfirmationStep() { return NewStep<CSilentConfirmationStep>(); }
CStep* CSilentFactory::CreateUninstallStep() { return NewStep<CSilentUninstallStep>(); }

// True gives the silent steps, false the wizard's. The caller owns and deletes the answer.
CStepFactory* MakeSessionFactory(bool silent) {
  if (silent) return new (std::nothrow) CSilentFactory;
  return new (std::nothrow) CUIFactory;
}
