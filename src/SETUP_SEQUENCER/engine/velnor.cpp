#include "engine/velnor.h"

#include <new>

#include "base/winapi.h"
#include "context/setup_context.h"
#include "engine/package_path.h"
#include "engine/sequencer_engine.h"
#include "engine/step_factories.h"
#include "records/service_access.h"
#include "ui/afxwin.h"
#include "wizard/state_codes.h"

namespace {

constexpr std::int32_t kSetupModeInstallation = 1;
constexpr std::int32_t kRunAgain = 2;
constexpr std::int32_t kDoNotRunAgain = 1;

}  // namespace

void CVelnor::SetModule(HMODULE module) { m_hModule = module; }
void CVelnor::SetResourceDirectory(const WCHAR* directory) { m_strResourceDirectory = TextOf(directory); }
void CVelnor::SetX86PackageInf(const WCHAR* infPath) { m_strx86PackageInf = TextOf(infPath); }
void CVelnor::SetX64PackageInf(const WCHAR* infPath) { m_strx64PackageInf = TextOf(infPath); }
void CVelnor::SetLanguage(std::int32_t language) { m_nLanguage = language; }
void CVelnor::SetCancelled(std::uint8_t cancelled) { m_bCancelled = cancelled; }
void CVelnor::SetSilent(std::uint8_t silent) { m_bSilent = silent; }
void CVelnor::SetProduct(std::int32_t product) { m_eProduct = product; }
void CVelnor::SetSetupMode(std::int32_t setupMode) { m_eSetupMode = setupMode; }
void CVelnor::SetCommandLine(const WCHAR* commandText) { m_strCommandText = TextOf(commandText); }

std::int32_t CVelnor::Run() {
  // The session's windows, texts and pictures are this library's, whichever module calls.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CSequencerEngine engine(m_strResourceDirectory.c_str(), m_strx86PackageInf.c_str(), m_strx64PackageInf.c_str(),
                          m_eProduct, MakeSessionFactory);
  CSetupContext* context = engine.Context();
  if (!context) {
    // Without a context no step can run: the session is not completed and is not run again.
    m_nResult = kDoNotRunAgain;
    return 0;
  }
  engine.m_nLanguage = m_nLanguage;
  engine.m_bSilent = m_bSilent;
  engine.m_bCancelled = m_bCancelled;
  context->m_eStepOutcome = m_bCancelled ? kOutcomeCancelled : kOutcomeSucceeded;
  engine.m_eSetupMode = m_eSetupMode;
  engine.m_strCommandText = m_strCommandText;

  engine.PrepareContext();
  // Back from a page without a previous step: the caller shows its start dialog and runs again.
  m_nResult = engine.Execute() == kStateBack ? kRunAgain : kDoNotRunAgain;
  if (context->m_bSessionIncomplete) return 0;

  m_bRebootNeeded = engine.m_bRebootNeeded;
  if (m_eSetupMode == kSetupModeInstallation) {
    m_strx86PackagePath = engine.m_strx86PackagePath;
    m_strx64PackagePath = engine.m_strx64PackagePath;
  }
  return 1;
}

std::int32_t CVelnor::GetResult() { return m_nResult; }
HMODULE CVelnor::GetModule() { return m_hModule; }
std::int32_t CVelnor::GetX86PackagePath(WCHAR* buffer) { return CopyPackagePath(m_strx86PackagePath, buffer); }
std::int32_t CVelnor::GetX64PackagePath(WCHAR* buffer) { return CopyPackagePath(m_strx64PackagePath, buffer); }
void CVelnor::Release() { delete this; }
std::uint8_t CVelnor::IsRebootNeeded() { return m_bRebootNeeded; }

// The sequencer object of the setup program, which gives it back with Release; null without memory.
DLLEXPORT IVelnor* GetClass() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return new (std::nothrow) CVelnor;
}
