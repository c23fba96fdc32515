// The step names: which factory creator a name reaches, which path a session walks, and the moves on a path.
#include "engine/definition_path.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "engine/step_factory.h"
#include "engine/step_history.h"
#include "steps/step.h"

namespace {

using Names = std::vector<std::u16string>;

// Does nothing when run. It keeps the name of the creator that made it, so a test can tell which
// creator a name reached.
class NamedStep final : public CStep {
 public:
  explicit NamedStep(std::u16string creator) : creator_(std::move(creator)) {}
  void Run() override {}
  void Report() override {}
  void OnSuccess() override {}
  void OnFailure() override {}
  void ShowError() override {}
  const std::u16string creator_;
};

// Each creator makes a step that knows which creator made it.
class CreatorRecordingFactory final : public CStepFactory {
 public:
  CStep* CreateSystemDiagnosisStep() override { return new NamedStep(u"SystemDiagnosis"); }
  CStep* CreateLicenseStep() override { return new NamedStep(u"License"); }
  CStep* CreateInstallationModeStep() override { return new NamedStep(u"InstallationMode"); }
  CStep* CreatePrinterAddressStep() override { return new NamedStep(u"PrinterAddress"); }
  CStep* CreateTavrelStep() override { return new NamedStep(u"Tavrel"); }
  CStep* CreateSharingStep() override { return new NamedStep(u"Sharing"); }
  CStep* CreateInstallStep() override { return new NamedStep(u"Install"); }
  CStep* CreateFinishStep() override { return new NamedStep(u"Finish"); }
  CStep* CreatePrinterListStep() override { return new NamedStep(u"PrinterList"); }
  CStep* CreateDriverListStep() override { return new NamedStep(u"DriverList"); }
  CStep* CreateConfirmationStep() override { return new NamedStep(u"Confirmation"); }
  CStep* CreateUninstallStep() override { return new NamedStep(u"Uninstall"); }
};

TEST(CreateStepByNameTest, EachNameReachesItsCreatorAndNamesTheStep) {
  CreatorRecordingFactory factory;
  for (const char16_t* kind :
       {u"SystemDiagnosis", u"License", u"InstallationMode", u"PrinterAddress", u"Tavrel", u"Sharing", u"Install",
        u"Finish", u"PrinterList", u"DriverList", u"Confirmation", u"Uninstall"}) {
    // Each step name is its kind plus the suffix Step; for example, License gives LicenseStep.
    const std::u16string name = std::u16string(kind) + u"Step";
    SCOPED_TRACE(winplat::to_utf8(name));
    const std::unique_ptr<CStep> step(CreateStepByName(factory, name));
    ASSERT_NE(step, nullptr);
    // The static cast holds because every creator of this factory makes a NamedStep.
    EXPECT_EQ(static_cast<NamedStep&>(*step).creator_, kind);
    EXPECT_EQ(step->m_strName, name);
  }
}

TEST(CreateStepByNameTest, OtherNamesCreateNothing) {
  CreatorRecordingFactory factory;
  // Matching is exact: an empty name, another case, a trailing space and a kind without its suffix
  // all miss.
  for (const char16_t* name : {u"", u"finishstep", u"FinishStep ", u"Finish", u"UnknownStep"}) {
    EXPECT_EQ(CreateStepByName(factory, name), nullptr) << winplat::to_utf8(name);
  }
}

// From the table: only type 1 gives the removal path, and only when the setup mode is not 1. Type
// 3 gives the upgrade path in both modes, and types 0, 2 and 4 give the installation path.
TEST(CreateDefinitionPathTest, TheTypeAndSetupModeChooseThePath) {
  const Names installation = {u"LicenseStep", u"SystemDiagnosisStep", u"InstallationModeStep", u"PrinterAddressStep",
                              u"TavrelStep",  u"SharingStep",         u"InstallStep",          u"FinishStep"};
  const Names upgrade = {u"LicenseStep", u"SystemDiagnosisStep", u"InstallationModeStep", u"InstallStep",
                         u"FinishStep"};
  const Names removal = {u"SystemDiagnosisStep", u"PrinterListStep", u"DriverListStep",
                         u"ConfirmationStep",    u"UninstallStep",   u"FinishStep"};
  const struct {
    std::int32_t type;
    std::int32_t setupMode;
    const Names& steps;
  } cases[] = {
      {1, 1, installation}, {1, 2, removal}, {1, 0, removal},      {2, 1, installation}, {2, 2, installation},
      {3, 1, upgrade},      {3, 2, upgrade}, {0, 2, installation}, {4, 1, installation},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<CDefinitionPath> path = CreateDefinitionPath(c.type, c.setupMode);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->StepNames(), c.steps) << "type " << c.type << ", setup mode " << c.setupMode;
  }
}

TEST(DefinitionPathTest, MovesAlongThePathFromTheCurrentName) {
  // The upgrade path runs License, SystemDiagnosis, InstallationMode, Install and Finish, as the
  // test above expects.
  const CUpgradeDefinitionPath path;
  const struct {
    std::u16string current;
    std::u16string next;
  } cases[] = {
      {u"LicenseStep", u"SystemDiagnosisStep"},
      {u"InstallationModeStep", u"InstallStep"},
      {u"FinishStep", u""},          // after the last entry
      {u"PrinterAddressStep", u""},  // not on this path
      {u"", u""},
  };
  for (const auto& c : cases) {
    std::u16string current = c.current;
    // GetNextStepName answers a name and also writes it into `current`. Both are empty after the
    // last entry or for a name off the path, so a further call from there stays empty.
    EXPECT_EQ(path.GetNextStepName(current), c.next) << winplat::to_utf8(c.current);
    EXPECT_EQ(current, c.next);
  }
  std::u16string current = u"InstallStep";
  // GetFirstStepName ignores where `current` stood and moves it to the path's first name.
  EXPECT_EQ(path.GetFirstStepName(current), u"LicenseStep");
  EXPECT_EQ(current, u"LicenseStep");
}

TEST(DefinitionPathTest, BackTakesTheHistorysTopAsTheCurrentName) {
  CStepHistory history;
  // Push drops the empty name, so only two names are recorded.
  for (const char16_t* name : {u"LicenseStep", u"", u"InstallationModeStep"}) history.Push(name);
  EXPECT_EQ(history.Names(), (Names{u"LicenseStep", u"InstallationModeStep"}));

  std::u16string current = u"PrinterAddressStep";
  // Each pop answers the top, makes it the current name and uncovers the name below.
  EXPECT_EQ(CDefinitionPath::PopPreviousStepName(history, current), u"InstallationModeStep");
  EXPECT_EQ(current, u"InstallationModeStep");
  EXPECT_EQ(history.Top(), u"LicenseStep");
  EXPECT_EQ(CDefinitionPath::PopPreviousStepName(history, current), u"LicenseStep");
  EXPECT_EQ(history.Top(), u"");
  // An empty history answers empty and empties the current name as well.
  EXPECT_EQ(CDefinitionPath::PopPreviousStepName(history, current), u"");
  EXPECT_EQ(current, u"");
}

}  // namespace
