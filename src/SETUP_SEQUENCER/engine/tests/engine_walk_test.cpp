// The session walk over a factory of scripted steps: each step leaves the state codes its script gives for its
// successive runs, and the test checks the order of the steps, the final state and the history.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "context/setup_context.h"
#include "engine/sequencer_engine.h"
#include "records/package.h"
#include "steps/step.h"
#include "testing/machine_root_fixture.h"

namespace {

using Names = std::vector<std::u16string>;

// Short names for the step names, so the case table reads as step sequences.
const std::u16string L = kLicenseStepName;
const std::u16string S = kSystemDiagnosisStepName;
const std::u16string M = kInstallationModeStepName;
const std::u16string P = kPrinterAddressStepName;
const std::u16string T = kTavrelStepName;
const std::u16string Sh = kSharingStepName;
const std::u16string I = kInstallStepName;
const std::u16string F = kFinishStepName;
const std::u16string PL = kPrinterListStepName;
const std::u16string DL = kDriverListStepName;
const std::u16string C = kConfirmationStepName;
const std::u16string U = kUninstallStepName;

// The values of m_eSetupMode, as the engine's header gives them.
constexpr std::int32_t kInstallation = 1;
constexpr std::int32_t kRemoval = 2;

// Joins the names with spaces, so a failing comparison prints readable sequences.
std::string Text(const Names& names) {
  std::string text;
  for (const std::u16string& name : names) text += winplat::to_utf8(name) + " ";
  return text;
}

// One run of a scripted step: what it changes in the context, then the state it leaves.
struct Visit {
  std::int32_t state;
  // Only a nonzero value is written, so 0 leaves the context's value as it is.
  std::int32_t installationType = 0;  // 0: left as it is
  std::uint8_t rebootNeeded = 0;
};
using Script = std::map<std::u16string, std::deque<Visit>>;

// What the scripted steps share with the test.
struct Session {
  // Each step name has a queue of visits; each run takes one from the front.
  Script script{};
  std::set<std::u16string> uncreatable{};  // kinds whose creator answers null, by their step name
  // Every name that ran, in order.
  Names ran{};
  // What every run must see as its context and wizard link; both are set from the engine after it
  // is made.
  const CSetupContext* expectedContext = nullptr;
  const CWizardLink* expectedLink = nullptr;
  // Steps alive now, and the highest count seen, to show that one step lives at a time.
  int alive = 0;
  int mostAlive = 0;
  // The silent flag of each factory the maker was asked for.
  std::vector<bool> factoriesSilent{};
  // Collected inside Run and reported after the engine is gone.
  std::vector<std::string> faults{};
};

class ScriptedStep final : public CStep {
 public:
  explicit ScriptedStep(Session& session) : session_(session) {
    // Counts up on creation and down in the destructor.
    session_.mostAlive = std::max(session_.mostAlive, ++session_.alive);
  }
  ~ScriptedStep() override { --session_.alive; }

  void Run() override {
    session_.ran.push_back(m_strName);
    if (m_pContext != session_.expectedContext || m_pWizardLink != session_.expectedLink || !m_pWizardLink) {
      session_.faults.push_back(winplat::to_utf8(m_strName) + " ran without the session's context and link");
    }
    // operator[] makes an empty queue for an unscripted name, so such a step is a fault and stops
    // the walk.
    std::deque<Visit>& visits = session_.script[m_strName];
    if (visits.empty()) {
      session_.faults.push_back(winplat::to_utf8(m_strName) + " ran more often than scripted");
      m_nStateCode = kStateStop;
      return;
    }
    const Visit visit = visits.front();
    visits.pop_front();
    // A changed type makes the next NextStep build a new path. For example, in the case where S
    // sets 3, the walk moves from S on the upgrade path to M and then to I.
    if (visit.installationType) m_pContext->m_eInstallationType = visit.installationType;
    if (visit.rebootNeeded) m_pContext->m_bRebootNeeded = visit.rebootNeeded;
    m_nStateCode = visit.state;
  }
  void Report() override {}
  void OnSuccess() override {}
  void OnFailure() override {}
  void ShowError() override {}

 private:
  Session& session_;
};

class ScriptedFactory final : public CStepFactory {
 public:
  explicit ScriptedFactory(Session& session) : session_(session) {}
  CStep* CreateSystemDiagnosisStep() override { return Make(S); }
  CStep* CreateLicenseStep() override { return Make(L); }
  CStep* CreateInstallationModeStep() override { return Make(M); }
  CStep* CreatePrinterAddressStep() override { return Make(P); }
  CStep* CreateTavrelStep() override { return Make(T); }
  CStep* CreateSharingStep() override { return Make(Sh); }
  CStep* CreateInstallStep() override { return Make(I); }
  CStep* CreateFinishStep() override { return Make(F); }
  CStep* CreatePrinterListStep() override { return Make(PL); }
  CStep* CreateDriverListStep() override { return Make(DL); }
  CStep* CreateConfirmationStep() override { return Make(C); }
  CStep* CreateUninstallStep() override { return Make(U); }

 private:
  CStep* Make(const std::u16string& kind) {
    // A kind listed in `uncreatable` answers null, as a creator without memory would.
    return session_.uncreatable.contains(kind) ? nullptr : new ScriptedStep(session_);
  }
  Session& session_;
};

StepFactoryMaker ScriptedFactoryMaker(Session& session) {
  // Captures the session by reference, so the session must outlive every call the engine makes to
  // the maker.
  return [&session](bool silent) -> CStepFactory* {
    session.factoriesSilent.push_back(silent);
    return new ScriptedFactory(session);
  };
}

// Every step of `names` answers `state` once.
Script Each(const Names& names, std::int32_t state, Script script = {}) {
  for (const std::u16string& name : names) {
    if (!script.contains(name)) script[name] = {Visit{state}};
  }
  return script;
}

// A completed walk's history is these steps less the finish step, because Stop records nothing.
const Names kExpress = {L, S, M, P, T, Sh, I, F};
const Names kExpressBeforeFinish = {L, S, M, P, T, Sh, I};
const Names kRemovalSteps = {S, PL, DL, C, U, F};

// How the session is set up: its setup mode and its silent and cancelled flags.
struct SessionKind {
  std::int32_t setupMode;
  bool silent = false;
  bool cancelled = false;
};
// A cancelled session starts at the finish step.
const SessionKind kInstall{kInstallation};
const SessionKind kSilentInstall{kInstallation, true};
const SessionKind kCancelledInstall{kInstallation, false, true};
const SessionKind kRemove{kRemoval};
const SessionKind kSilentRemove{kRemoval, true};
const SessionKind kSilentCancelledRemove{kRemoval, true, true};

struct WalkCase {
  const char* title;
  SessionKind kind;
  Script script;
  std::set<std::u16string> uncreatable;
  Names ran;
  std::int32_t finalState;
  Names history;
};

class EngineWalkTest : public winplat::testing::MachineRootTest {
 protected:
  // No setup folder: the walk needs the context's fields, not the services.
  static CSequencerEngine MakeEngine(StepFactoryMaker maker) {
    // Product 1, which PrepareContext copies into the context; both INF paths are empty.
    return CSequencerEngine(u"C:\\Setup", u"", u"", 1, std::move(maker));
  }
};

// In "Back skips a step left with 3", P's Back pops M and M's Back pops L. This passes over S,
// which left 3 and was never pushed, as the expected run L, S, M, P, M, L shows. The walk then
// goes forward again and ends with a full express history.
TEST_F(EngineWalkTest, WalksEachPathAsItsStepsDecide) {
  // clang-format off
  const WalkCase cases[] = {
      {"express: every step moves on", kInstall,
       Each(kExpress, kStateNext, {{F, {{kStateStop}}}}), {},
       kExpress, kStateStop, kExpressBeforeFinish},
      {"silent express", kSilentInstall,
       Each(kExpress, kStateNext, {{F, {{kStateStop}}}}), {},
       kExpress, kStateStop, kExpressBeforeFinish},
      {"custom chosen on the mode page: the same steps", kInstall,
       Each(kExpress, kStateNext, {{M, {{kStateNext, 2}}}, {F, {{kStateStop}}}}), {},
       kExpress, kStateStop, kExpressBeforeFinish},
      {"upgrade chosen on the mode page: the install step follows", kInstall,
       Each({L, S, M, I, F}, kStateNext, {{M, {{kStateNext, 3}}}, {F, {{kStateStop}}}}), {},
       {L, S, M, I, F}, kStateStop, {L, S, M, I}},
      {"the diagnosis switches to upgrade: the mode page, then the install step", kInstall,
       Each({L, S, M, I, F}, kStateNext, {{S, {{kStateNext, 3}}}, {F, {{kStateStop}}}}), {},
       {L, S, M, I, F}, kStateStop, {L, S, M, I}},
      {"removal", kRemove,
       Each(kRemovalSteps, kStateNext, {{F, {{kStateStop}}}}), {},
       kRemovalSteps, kStateStop, {S, PL, DL, C, U}},
      {"silent removal", kSilentRemove,
       Each(kRemovalSteps, kStateNext, {{F, {{kStateStop}}}}), {},
       kRemovalSteps, kStateStop, {S, PL, DL, C, U}},
      {"removal with its pages skipped: nothing recorded for them", kRemove,
       Each(kRemovalSteps, kStateNext, {{PL, {{3}}}, {DL, {{3}}}, {C, {{3}}}, {F, {{kStateStop}}}}), {},
       kRemovalSteps, kStateStop, {S, U}},
      {"Back on the first page", kInstall,
       {{L, {{kStateBack}}}}, {},
       {L}, kStateBack, {}},
      {"Back on the first page of a removal", kRemove,
       {{S, {{kStateBack}}}}, {},
       {S}, kStateBack, {}},
      {"Back skips a step left with 3", kInstall,
       Each(kExpress, kStateNext,
            {{L, {{2}, {2}}}, {S, {{3}, {2}}}, {M, {{2}, {4}, {2}}}, {P, {{4}, {2}}}, {F, {{kStateStop}}}}), {},
       {L, S, M, P, M, L, S, M, P, T, Sh, I, F}, kStateStop, kExpressBeforeFinish},
      {"finish now records the page for Back from the finish page", kInstall,
       Each(kExpress, kStateNext, {{P, {{kStateFinishNow}, {2}}}, {F, {{kStateBack}, {kStateStop}}}}), {},
       {L, S, M, P, F, P, T, Sh, I, F}, kStateStop, kExpressBeforeFinish},
      {"install another printer: after the mode page, licence and mode as history", kInstall,
       Each(kExpress, kStateNext,
            {{P, {{2}, {4}, {2}}}, {M, {{2}, {2}}}, {T, {{2}, {2}}}, {Sh, {{2}, {2}}}, {I, {{2}, {2}}},
             {F, {{kStateInstallAnother}, {kStateStop}}}}), {},
       {L, S, M, P, T, Sh, I, F, P, M, P, T, Sh, I, F}, kStateStop, {L, M, P, T, Sh, I}},
      {"install another printer on the upgrade path: the install step", kInstall,
       Each({L, S, M, I, F}, kStateNext, {{M, {{2, 3}}}, {I, {{2}, {2}}}, {F, {{kStateInstallAnother}, {kStateStop}}}}),
       {},
       {L, S, M, I, F, I, F}, kStateStop, {L, M, I}},
      {"no decision goes to the finish step without recording", kInstall,
       Each({L, S, M, P, T, F}, kStateNext, {{T, {{kStateUndecided}}}, {F, {{kStateStop}}}}), {},
       {L, S, M, P, T, F}, kStateStop, {L, S, M, P}},
      {"a page's own action code is no decision", kInstall,
       Each({L, S, M, P, F}, kStateNext, {{P, {{kStateModelChosen}}}, {F, {{kStateStop}}}}), {},
       {L, S, M, P, F}, kStateStop, {L, S, M}},
      {"stop ends the walk at once", kInstall,
       Each({L, S, M}, kStateNext, {{M, {{kStateStop}}}}), {},
       {L, S, M}, kStateStop, {L, S}},
      {"the empty name after the finish step leads to the finish step", kInstall,
       Each(kExpress, kStateNext, {{F, {{kStateNext}, {kStateStop}}}}), {},
       {L, S, M, P, T, Sh, I, F, F}, kStateStop, {L, S, M, P, T, Sh, I, F}},
      {"a step that cannot be created leads to the finish step", kInstall,
       Each({L, S, M, P, T, F}, kStateNext, {{F, {{kStateStop}}}}), {Sh},
       {L, S, M, P, T, F}, kStateStop, {L, S, M, P, T}},
      {"a finish step that decides nothing ends the walk", kInstall,
       Each(kExpress, kStateNext, {{F, {{kStateUndecided}}}}), {},
       kExpress, kStateUndecided, kExpressBeforeFinish},
      {"a finish step that cannot be created ends the walk", kInstall,
       Each({L, S, M, P, T}, kStateNext, {{T, {{kStateUndecided}}}}), {F},
       {L, S, M, P, T}, kStateUndecided, {L, S, M, P}},
      {"a cancelled session runs only the finish step", kCancelledInstall,
       {{F, {{kStateStop}}}}, {},
       {F}, kStateStop, {}},
      {"a silent cancelled removal runs only the finish step", kSilentCancelledRemove,
       {{F, {{kStateStop}}}}, {},
       {F}, kStateStop, {}},
      {"install another printer from a cancelled session's finish page: the mode page", kCancelledInstall,
       {{F, {{kStateInstallAnother}}}, {M, {{kStateNext}}}, {P, {{kStateStop}}}}, {},
       {F, M, P}, kStateStop, {L, M, M}},
      {"Back on a cancelled session's finish page", kCancelledInstall,
       {{F, {{kStateBack}}}}, {},
       {F}, kStateBack, {}},
  };
  // clang-format on
  for (const WalkCase& walk : cases) {
    // The engine lives in an inner scope, so that after it ends no step may be alive.
    SCOPED_TRACE(walk.title);
    Session session{.script = walk.script, .uncreatable = walk.uncreatable};
    {
      CSequencerEngine engine = MakeEngine(ScriptedFactoryMaker(session));
      // The pointers each step must receive in Run.
      session.expectedContext = engine.Context();
      session.expectedLink = engine.WizardLink();
      engine.m_eSetupMode = walk.kind.setupMode;
      engine.m_bSilent = walk.kind.silent;
      // For "install another printer from a cancelled session's finish page": F's code makes the
      // history License, InstallationMode and, with no path yet, goes to M. M's Next builds the
      // express path, pushes M again and leads to P, so the history is L, M, M.
      engine.m_bCancelled = walk.kind.cancelled;
      // Sets the express type that the first path is chosen by.
      engine.PrepareContext();

      EXPECT_EQ(engine.Execute(), walk.finalState);
      EXPECT_EQ(engine.StateCode(), walk.finalState);
      EXPECT_EQ(Text(session.ran), Text(walk.ran));
      // For "the empty name after the finish step", F left Next, so F is recorded. The empty next
      // name then leads to F again.
      EXPECT_EQ(Text(engine.History().Names()), Text(walk.history));
      // One factory per Execute, made with the session's silent flag.
      EXPECT_EQ(session.factoriesSilent, std::vector<bool>{walk.kind.silent});
      // Only one step lives at a time, and the last one until the engine ends.
      EXPECT_EQ(session.mostAlive, 1);
      // The engine keeps the last step after Execute. There is none when the last creation failed,
      // as with an uncreatable finish step.
      EXPECT_EQ(session.alive, engine.CurrentStep() ? 1 : 0);
    }
    // The engine's destructor freed the last step.
    EXPECT_EQ(session.alive, 0);
    for (const std::string& fault : session.faults) ADD_FAILURE() << fault;
    // Every scripted visit must have been used.
    for (const auto& [name, visits] : session.script) {
      EXPECT_TRUE(visits.empty()) << winplat::to_utf8(name) << " was run less often than scripted";
    }
  }
}

TEST_F(EngineWalkTest, WithoutAFactoryNoStepRuns) {
  Session session;
  // A maker that answers null and an empty maker both leave Execute undecided, with no step run.
  const StepFactoryMaker noMemory = [](bool) -> CStepFactory* { return nullptr; };
  for (const StepFactoryMaker& maker : {noMemory, StepFactoryMaker()}) {
    CSequencerEngine engine = MakeEngine(maker);
    engine.m_eSetupMode = kInstallation;
    engine.PrepareContext();
    EXPECT_EQ(engine.Execute(), kStateUndecided);
    EXPECT_EQ(engine.CurrentStep(), nullptr);
    EXPECT_EQ(engine.Context()->m_bSessionIncomplete, 1);
  }
}

TEST_F(EngineWalkTest, TheContextsRebootFlagIsTakenAtTheEnd) {
  for (const std::uint8_t reboot : {0, 1}) {
    // The install step sets the reboot flag, and Execute copies it into m_bRebootNeeded after the
    // walk.
    Session session{.script = Each(kExpress, kStateNext, {{I, {{kStateNext, 0, reboot}}}, {F, {{kStateStop}}}})};
    CSequencerEngine engine = MakeEngine(ScriptedFactoryMaker(session));
    engine.m_eSetupMode = kInstallation;
    engine.PrepareContext();
    engine.Execute();
    EXPECT_EQ(engine.m_bRebootNeeded, reboot);
  }
}

TEST_F(EngineWalkTest, PrepareContextSetsTheSessionsStartingValues) {
  Session session;
  CSequencerEngine engine = MakeEngine(ScriptedFactoryMaker(session));
  CSetupContext& context = *engine.Context();
  // Values other than the starting ones, so that each reset shows.
  context.m_ePortChoice = 3;
  context.m_eInstallationType = 3;
  context.m_eAddressSource = 2;
  context.m_nErrorCode = 13;
  context.m_nCurrentAction = 4;
  context.m_nProgress = 50;
  engine.m_eSetupMode = kRemoval;
  engine.m_bSilent = 1;
  engine.m_nLanguage = 18;
  engine.PrepareContext();

  EXPECT_EQ(context.m_ePortChoice, 0);
  // The express type, whatever the type was before.
  EXPECT_EQ(context.m_eInstallationType, 1);
  EXPECT_EQ(context.m_eAddressSource, 0);
  EXPECT_EQ(context.m_eSetupMode, kRemoval);
  // Taken from the constructor's product, not from the setup mode.
  EXPECT_EQ(context.m_eProduct, 1);
  EXPECT_EQ(context.m_nErrorCode, 0);
  EXPECT_EQ(context.m_nCurrentAction, 0);
  EXPECT_EQ(context.m_nProgress, 0);
  EXPECT_EQ(context.m_bSilent, 1);
  EXPECT_EQ(context.m_nLanguage, 18);
}

TEST_F(EngineWalkTest, PackagePathsFollowTheLocalPackagesArchitecture) {
  CPackage x86Package;
  x86Package.m_bCoversx86 = 1;
  x86Package.m_strPublishedInfPath = u"C:\\WINDOWS\\INF\\oem1.inf";
  CPackage x64Package;
  x64Package.m_bCoversx64 = 1;
  x64Package.m_strPublishedInfPath = u"C:\\WINDOWS\\INF\\oem2.inf";
  CPackage multiPackage;
  // Covers both architectures; m_bCoversx86 alone sends it to the x86 slot.
  multiPackage.m_bCoversx86 = multiPackage.m_bCoversx64 = 1;
  multiPackage.m_strPublishedInfPath = u"C:\\WINDOWS\\INF\\oem3.inf";
  // The text each slot holds beforehand, to show which slots CollectPackagePaths leaves alone.
  const std::u16string kept = u"kept";
  const struct {
    const CPackage* local;
    const CPackage* additional;
    std::u16string x86Path;
    std::u16string x64Path;
  } cases[] = {
      {nullptr, &x64Package, kept, kept},
      {&x86Package, nullptr, x86Package.m_strPublishedInfPath, kept},
      {&x86Package, &x64Package, x86Package.m_strPublishedInfPath, x64Package.m_strPublishedInfPath},
      {&x64Package, nullptr, kept, x64Package.m_strPublishedInfPath},
      {&x64Package, &x86Package, x86Package.m_strPublishedInfPath, x64Package.m_strPublishedInfPath},
      {&multiPackage, nullptr, multiPackage.m_strPublishedInfPath, kept},
  };
  // Without a local package nothing changes, even when there is an additional package. The
  // additional package fills the slot the local one leaves: a local x64 package with an additional
  // x86 one gives oem1 to x86 and oem2 to x64.
  for (const auto& c : cases) {
    Session session;
    CSequencerEngine engine = MakeEngine(ScriptedFactoryMaker(session));
    // const_cast because the context holds non-const package pointers.
    engine.Context()->m_pLocalPackage = const_cast<CPackage*>(c.local);
    engine.Context()->m_pAdditionalPackage = const_cast<CPackage*>(c.additional);
    engine.m_strx86PackagePath = engine.m_strx64PackagePath = kept;
    engine.CollectPackagePaths();
    EXPECT_EQ(winplat::to_utf8(engine.m_strx86PackagePath), winplat::to_utf8(c.x86Path));
    EXPECT_EQ(winplat::to_utf8(engine.m_strx64PackagePath), winplat::to_utf8(c.x64Path));
  }
}

}  // namespace
