// The session factories: each step name gives the wizard's or the silent class of its kind.
#include "engine/step_factories.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "address_steps/printer_address_step.h"
#include "address_steps/sharing_step.h"
#include "address_steps/tavrel_step.h"
#include "base/winplat.h"
#include "install_steps/finish_step.h"
#include "install_steps/install_step.h"
#include "install_steps/uninstall_steps.h"
#include "records/driver_record.h"
#include "records/printer_record.h"
#include "steps/installation_mode_step.h"
#include "steps/license_step.h"
#include "steps/system_diagnosis_step.h"

namespace {

// One row for each step name: the name passed to CreateStepByName, and two checks that use
// dynamic_cast to tell whether the created step is of the wizard class or the silent class for
// that name.
struct KindRow {
  const char16_t* name;
  std::function<bool(CStep*)> isUI;
  std::function<bool(CStep*)> isSilent;
};

// Builds a row from the two classes given as template arguments. Each lambda answers true when the
// step's dynamic type is that class or derives from it, so a silent class derived from its wizard
// class would make both checks true and fail the row.
template <typename UI, typename Silent>
KindRow Row(const char16_t* name) {
  return {name, [](CStep* step) { return dynamic_cast<UI*>(step) != nullptr; },
          [](CStep* step) { return dynamic_cast<Silent*>(step) != nullptr; }};
}

TEST(StepFactoriesTest, EachNameGivesTheClassOfItsKindAndSessionKind) {
  const KindRow rows[] = {
      Row<CUISystemDiagnosisStep, CSilentSystemDiagnosisStep>(u"SystemDiagnosisStep"),
      Row<CUILicenseStep, CSilentLicenseStep>(u"LicenseStep"),
      Row<CUIInstallationModeStep, CSilentInstallationModeStep>(u"InstallationModeStep"),
      Row<CUIPrinterAddressStep, CSilentPrinterAddressStep>(u"PrinterAddressStep"),
      Row<CUITavrelStep, CSilentTavrelStep>(u"TavrelStep"),
      Row<CUISharingStep, CSilentSharingStep>(u"SharingStep"),
      Row<CUIInstallStep, CSilentInstallStep>(u"InstallStep"),
      Row<CUIFinishStep, CSilentFinishStep>(u"FinishStep"),
      Row<CUIPrinterListStep, CSilentPrinterListStep>(u"PrinterListStep"),
      Row<CUIDriverListStep, CSilentDriverListStep>(u"DriverListStep"),
      Row<CUIConfirmationStep, CSilentConfirmationStep>(u"ConfirmationStep"),
      Row<CUIUninstallStep, CSilentUninstallStep>(u"UninstallStep"),
  };
  // The same rows are run for both session kinds: the factory made with false must give every
  // wizard class, the one made with true every silent class.
  for (const bool silent : {false, true}) {
    const std::unique_ptr<CStepFactory> factory(MakeSessionFactory(silent));
    ASSERT_NE(factory, nullptr);
    for (const KindRow& row : rows) {
      // Labels each failure with the step name and session kind, since the expectations alone
      // don't show which row of which pass failed.
      SCOPED_TRACE(winplat::to_utf8(row.name) + (silent ? " silent" : " with windows"));
      // The test owns the returned step through unique_ptr and destroys it at the end of each row.
      const std::unique_ptr<CStep> step(CreateStepByName(*factory, row.name));
      ASSERT_NE(step, nullptr);
      // Besides its class, a created step must carry the name it was asked for and start in
      // kStateUndecided.
      EXPECT_EQ(step->m_strName, row.name);
      EXPECT_EQ(row.isSilent(step.get()), silent);
      EXPECT_EQ(row.isUI(step.get()), !silent);
      EXPECT_EQ(step->m_nStateCode, kStateUndecided);
    }
  }
}

}  // namespace
