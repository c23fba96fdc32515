#pragma once
// CSequencerEngine: one setup session as a walk along a definition path of named steps. It owns the session's
// context and wizard link, creates one step at a time through the session's factory, runs it and moves on by
// the state code the step leaves: forward (recorded or not), Back through the history, straight to the finish
// step, or again after the installation mode.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/wintypes.h"
#include "engine/definition_path.h"
#include "engine/step_factory.h"
#include "engine/step_history.h"

class CSetupContext;
class CStep;
struct CWizardLink;

// Answers a new factory for a session with windows (false) or a silent one (true), or null when it cannot
// be allocated. The engine owns the factory while Execute runs.
using StepFactoryMaker = std::function<CStepFactory*(bool silent)>;

class CSequencerEngine {
 public:
  // Makes the session's context from the setup folder, the two package INF paths and the product.
  CSequencerEngine(const WCHAR* resourceDirectory, const WCHAR* x86InfPath, const WCHAR* x64InfPath,
                   std::int32_t product, StepFactoryMaker makeFactory);
  // Ends the wizard thread before the context the wizard's pages read goes.
  ~CSequencerEngine();
  CSequencerEngine(const CSequencerEngine&) = delete;
  CSequencerEngine& operator=(const CSequencerEngine&) = delete;

  // The session's starting values in the context: express installation, nothing chosen, no error.
  void PrepareContext();
  // Walks the session and answers the final state code (35 when no step could run).
  std::int32_t Execute();
  // The published INF paths of the session's packages, by architecture.
  void CollectPackagePaths();

  // What the interface hands in and reads back.
  std::int32_t m_nLanguage = 0;
  std::uint8_t m_bSilent = 0;
  std::uint8_t m_bCancelled = 0;
  std::uint8_t m_bRebootNeeded = 0;
  std::int32_t m_eSetupMode = 0;  // 1 installation, 2 removal
  std::u16string m_strCommandText;
  std::u16string m_strx86PackagePath;
  std::u16string m_strx64PackagePath;

  // Null when the context could not be allocated.
  CSetupContext* Context() const { return m_pContext.get(); }
  std::int32_t StateCode() const { return m_nStateCode; }
  const CStep* CurrentStep() const { return m_pCurrentStep.get(); }
  const std::u16string& CurrentName() const { return m_strCurrentName; }
  const CStepHistory& History() const { return m_history; }
  CWizardLink* WizardLink() const { return m_pWizardLink.get(); }

 private:
  // A move of the walk: the name of the step to go to, or none when the walk ends.
  using Move = std::optional<std::u16string>;

  // Replaces the current step by a new one of `name` and runs it; the state code is the step's, or 35.
  void GoToStep(const std::u16string& name);
  // The move the state code left by the step gone to as `name` asks for.
  Move DispatchState(const std::u16string& name);
  Move NextStep();
  Move PreviousStep();
  Move FinishAfterCurrent();
  Move GoToFinish(const std::u16string& name);
  Move RestartAtInstallationMode();
  void StopWizard();

  std::int32_t m_nStateCode;
  std::int32_t m_eProduct;
  std::int32_t m_nPathType = 0;  // the installation type of the path in use; 0 before the first
  std::unique_ptr<CStep> m_pCurrentStep;
  std::unique_ptr<CStepFactory> m_pFactory;  // only while Execute runs
  StepFactoryMaker m_makeFactory;
  std::u16string m_strCurrentName;  // the position on the definition path
  CStepHistory m_history;
  std::unique_ptr<CDefinitionPath> m_pDefinitionPath;
  CSetupContext* m_pStepContext = nullptr;  // handed to each step; set by Execute
  std::unique_ptr<CWizardLink> m_pWizardLink;
  std::unique_ptr<CSetupContext> m_pContext;
};
