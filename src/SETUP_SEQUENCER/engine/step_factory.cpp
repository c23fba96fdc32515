/*
 * Turns a step name into a step. CreateStepByName walks kStepCreators, and the first entry whose
 * name equals `name` calls its creator through a pointer to member, so the concrete factory's
 * override runs. The new step gets the table's name. A null from the creator is passed on, and a
 * name that matches no entry answers null.
 */
#include "engine/step_factory.h"

#include "engine/definition_path.h"
#include "steps/step.h"

namespace {

struct StepCreator {
  const char16_t* name;
  CStep* (CStepFactory::*create)();
};

// Compared in this order; the first match creates.
constexpr StepCreator kStepCreators[] = {
    {kSystemDiagnosisStepName, &CStepFactory::CreateSystemDiagnosisStep},
    {kLicenseStepName, &CStepFactory::CreateLicenseStep},
    {kInstallationModeStepName, &CStepFactory::CreateInstallationModeStep},
    {kPrinterAddressStepName, &CStepFactory::CreatePrinterAddressStep},
    {kTavrelStepName, &CStepFactory::CreateTavrelStep},
    {kSharingStepName, &CStepFactory::CreateSharingStep},
    {kInstallStepName, &CStepFactory::CreateInstallStep},
    {kFinishStepName, &CStepFactory::CreateFinishStep},
    {kPrinterListStepName, &CStepFactory::CreatePrinterListStep},
    {kDriverListStepName, &CStepFactory::CreateDriverListStep},
    {kConfirmationStepName, &CStepFactory::CreateConfirmationStep},
    {kUninstallStepName, &CStepFactory::CreateUninstallStep},
};

}  // namespace

CStep* CreateStepByName(CStepFactory& factory, std::u16string_view name) {
  for (const StepCreator& creator : kStepCreators) {
    if (name != creator.name) continue;
    // A virtual call through the member pointer, so each factory's own override is reached.
    CStep* step = (factory.*creator.create)();
    if (step) step->m_strName = creator.name;
    return step;
  }
  return nullptr;
}
