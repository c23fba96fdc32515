/*
 * Runs one setup session as a loop of moves. Execute makes a factory and asks for the first step
 * name. For each name, GoToStep creates and runs one step, and DispatchState turns the state code
 * that step left into the next name or the end. The definition path is chosen by the context's
 * installation type and setup mode, and answers names from m_strCurrentName, which its calls
 * update; the history keeps the names Back returns to. PrepareContext sets the express type that
 * the first path is built from. The last step stays alive after Execute until another replaces it
 * or the engine ends.
 */
#include "engine/sequencer_engine.h"

#include <new>
#include <utility>

#include "context/setup_context.h"
#include "records/package.h"
#include "steps/step.h"
#include "wizard/wizard_link.h"

namespace {

constexpr std::int32_t kTypeExpress = 1;

}  // namespace

// Both allocations are nothrow, so the link or the context may be null; the state starts
// undecided, which is what an Execute answers when no step runs.
CSequencerEngine::CSequencerEngine(const WCHAR* resourceDirectory, const WCHAR* x86InfPath, const WCHAR* x64InfPath,
                                   std::int32_t product, StepFactoryMaker makeFactory)
    : m_nStateCode(kStateUndecided),
      m_eProduct(product),
      m_makeFactory(std::move(makeFactory)),
      m_pWizardLink(new (std::nothrow) CWizardLink),
      m_pContext(new (std::nothrow) CSetupContext(resourceDirectory, x86InfPath, x64InfPath, product)) {}

// The step goes first, while the link and context it points to still live; the wizard thread is
// stopped before the link it uses is freed.
CSequencerEngine::~CSequencerEngine() {
  m_pCurrentStep.reset();
  StopWizard();
  m_pWizardLink.reset();
  m_pDefinitionPath.reset();
  m_pContext.reset();
}

// Without a context nothing is set. The express type differs from m_nPathType 0, so the first
// NextStep after this builds a path.
void CSequencerEngine::PrepareContext() {
  CSetupContext* context = m_pContext.get();
  if (!context) return;
  context->m_ePortChoice = 0;
  context->m_eInstallationType = kTypeExpress;
  context->m_eAddressSource = 0;
  context->m_eSetupMode = m_eSetupMode;
  context->m_eProduct = m_eProduct;
  context->m_nErrorCode = 0;
  context->m_nCurrentAction = 0;
  context->m_nProgress = 0;
  context->m_bSilent = m_bSilent;
  context->m_nLanguage = m_nLanguage;
}

std::int32_t CSequencerEngine::Execute() {
  // A new factory on each call, made for the silent flag as it is now. An empty maker or a null
  // answer ends the session at once as undecided, with no step run.
  m_pFactory.reset(m_makeFactory ? m_makeFactory(m_bSilent != 0) : nullptr);
  if (!m_pFactory) return kStateUndecided;
  m_pStepContext = m_pContext.get();

  // A session the user cancelled before it began only shows its end.
  Move move = m_bCancelled ? FinishAfterCurrent() : NextStep();
  // Every name is gone to, even an empty one; only a move of none ends the loop.
  while (move) {
    const std::u16string name = std::move(*move);
    GoToStep(name);
    move = DispatchState(name);
  }

  // The state is taken before the package paths and the reboot flag are read. The last step
  // outlives the factory that made it.
  const std::int32_t result = m_nStateCode;
  CollectPackagePaths();
  if (m_pContext) m_bRebootNeeded = m_pContext->m_bRebootNeeded;
  m_pFactory.reset();
  return result;
}

void CSequencerEngine::GoToStep(const std::u16string& name) {
  // The old step goes before the new one is made: one step at a time.
  m_pCurrentStep.reset();
  // A null step, from an unknown name or no memory, leaves the state undecided, and DispatchState
  // sends that to the finish step.
  m_pCurrentStep.reset(CreateStepByName(*m_pFactory, name));
  if (!m_pCurrentStep) {
    m_nStateCode = kStateUndecided;
    return;
  }
  m_pCurrentStep->m_pContext = m_pStepContext;
  m_pCurrentStep->m_pWizardLink = m_pWizardLink.get();
  m_pCurrentStep->Run();
  m_nStateCode = m_pCurrentStep->m_nStateCode;
}

CSequencerEngine::Move CSequencerEngine::DispatchState(const std::u16string& name) {
  // FinishNow records the current step before the finish. Next records it and NextUnrecorded does
  // not. Any other code, undecided or a page's own action code, goes to the finish without
  // recording.
  switch (m_nStateCode) {
    case kStateFinishNow:
      return FinishAfterCurrent();
    case kStateNext:
    case kStateNextUnrecorded:
      return NextStep();
    case kStateBack:
      return PreviousStep();
    case kStateStop:
      return std::nullopt;
    case kStateInstallAnother:
      return RestartAtInstallationMode();
    default:
      return GoToFinish(name);
  }
}

CSequencerEngine::Move CSequencerEngine::NextStep() {
  if (!m_pStepContext) return std::nullopt;
  const std::int32_t installationType = m_pStepContext->m_eInstallationType;
  if (installationType != m_nPathType) {
    // The current name stays, so the walk goes on in the new path after the step of that name.
    m_nPathType = installationType;
    m_pDefinitionPath = CreateDefinitionPath(installationType, m_pStepContext->m_eSetupMode);
  }
  if (!m_pDefinitionPath) {
    // Without a path there is no step to go to: the session ends undecided.
    m_nStateCode = kStateUndecided;
    return std::nullopt;
  }
  // With no current step, the walk begins at the path's first name and nothing is recorded.
  if (!m_pCurrentStep) return m_pDefinitionPath->GetFirstStepName(m_strCurrentName);
  if (m_nStateCode != kStateNextUnrecorded) m_history.Push(m_pCurrentStep->m_strName);
  // After the path's last name, or for a name not on it, the answer is an empty name. GoToStep
  // cannot create that, so the finish step follows.
  return m_pDefinitionPath->GetNextStepName(m_strCurrentName);
}

CSequencerEngine::Move CSequencerEngine::PreviousStep() {
  // Pops the history's top into m_strCurrentName. With an empty history the session ends, and Back
  // is its final state.
  std::u16string name = CDefinitionPath::PopPreviousStepName(m_history, m_strCurrentName);
  if (!name.empty()) return name;
  m_nStateCode = kStateBack;
  return std::nullopt;
}

CSequencerEngine::Move CSequencerEngine::FinishAfterCurrent() {
  // The current step is recorded so that Back from the finish step returns to it. At the start of
  // a cancelled session there is no current step, and nothing is recorded.
  if (m_pCurrentStep) m_history.Push(m_pCurrentStep->m_strName);
  return std::u16string(kFinishStepName);
}

CSequencerEngine::Move CSequencerEngine::GoToFinish(const std::u16string& name) {
  // A finish step that could not run, or left no decision, would only be run again and again.
  if (name == kFinishStepName) return std::nullopt;
  return std::u16string(kFinishStepName);
}

CSequencerEngine::Move CSequencerEngine::RestartAtInstallationMode() {
  // On the express path the history becomes License, InstallationMode, and the next name is the
  // printer address step. m_nPathType is kept, so on the upgrade path the walk goes on at the
  // install step.
  m_history.Clear();
  m_history.Push(kLicenseStepName);
  m_history.Push(kInstallationModeStepName);
  m_strCurrentName = kInstallationModeStepName;
  // Before any path (a cancelled session's finish page) the walk goes on at the installation mode itself.
  if (!m_pDefinitionPath) return m_strCurrentName;
  return m_pDefinitionPath->GetNextStepName(m_strCurrentName);
}

void CSequencerEngine::CollectPackagePaths() {
  const CSetupContext* context = m_pContext.get();
  if (!context || !context->m_pLocalPackage) return;
  const CPackage& local = *context->m_pLocalPackage;
  const CPackage* additional = context->m_pAdditionalPackage;
  // Only the local package's x86 flag picks its slot, so a package covering both architectures
  // lands in x86. The additional package takes the other slot whatever it covers. A slot with
  // nothing to write keeps its text.
  std::u16string& localPath = local.m_bCoversx86 ? m_strx86PackagePath : m_strx64PackagePath;
  std::u16string& additionalPath = local.m_bCoversx86 ? m_strx64PackagePath : m_strx86PackagePath;
  localPath = local.m_strPublishedInfPath;
  if (additional) additionalPath = additional->m_strPublishedInfPath;
}

void CSequencerEngine::StopWizard() {
  if (!m_pWizardLink) return;
  // The thread is stopped before the handles it may wait on are closed.
  StopWizardThread(*m_pWizardLink);
  CloseWizardHandles(*m_pWizardLink);
}
