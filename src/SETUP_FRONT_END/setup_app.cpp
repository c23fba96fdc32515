// The setup program's start-up and end: the command line, the log writer, the setup services, the package
// information and the language are settled while the program initialises; the exit code tells only whether
// the command line was accepted.
#include "setup_app.h"

#include "base/modules.h"
#include "base/process.h"
#include "command_line.h"
#include "kit/program_folder.h"
#include "library_path.h"
#include "setup_languages.h"

// The whole start-up runs inside the constructor, before InitInstance. This form reads the
// process's own command line and the program's folder.
CSetupApp::CSetupApp() { StartUp(GetCommandLineW(), ProgramFolder()); }

CSetupApp::CSetupApp(std::u16string_view commandLine, std::u16string_view programFolder) {
  StartUp(commandLine, programFolder);
}

void CSetupApp::StartUp(std::u16string_view commandLine, std::u16string_view programFolder) {
  FrontEndCommandLine parsed = ParseFrontEndCommandLine(commandLine, programFolder);
  // These fields are copied before the acceptance test. A rejected line still leaves its validate
  // flag, mode, silent flag and paths set, as far as the parser read them.
  m_bValidateOnly = parsed.validateOnly ? 1 : 0;
  m_strCommandText = std::move(parsed.commandText);
  m_nSetupMode = parsed.setupMode;
  m_bSilent = parsed.silent ? 1 : 0;
  m_strResourceFolder = std::move(parsed.resourceFolder);
  m_strX86PackageInf = std::move(parsed.x86PackageInf);
  m_strX64PackageInf = std::move(parsed.x64PackageInf);
  if (!parsed.accepted) {
    // Nothing is logged: the log writer is not bound yet.
    m_bStop = 1;
    return;
  }
  m_bCommandLineAccepted = 1;

  // The log writer is bound only for an accepted line, because its files come from the resource
  // folder that the line names.
  LoadLogger();
  // A validate-only run stops once the log writer is bound, so the services are never loaded. The
  // destructor then writes no "End of Session".
  if (m_bValidateOnly || !LoadServices()) {
    m_bStop = 1;
    return;
  }
  // A wizard removal replaces the command line's INF paths with those stored for the product. This
  // must happen before ReadPackageInformation reads the package from them.
  if (m_nSetupMode == kSetupModeRemoval && !m_bSilent) ReadStoredPackagePaths();
  ReadPackageInformation();
  LogSessionStart();
  LogSessionUser();
  // Every table language is offered first. GetAsianFontsAvailability may then drop the Asian ones,
  // and ChooseLanguage picks only from what remains, so this order matters.
  for (const SetupLanguage& language : SetupLanguageTable::Entries()) m_languages.Add(language.index);
  GetAsianFontsAvailability();
  ChooseLanguage();
}

CSetupApp::~CSetupApp() {
  // The module handle is taken before Release, and the library is freed only after the object is
  // released, so the object's code stays loaded while it is used.
  if (m_pServices) {
    const HMODULE module = m_pServices->GetModule();
    m_pServices->Release();
    if (module) FreeLibrary(module);
  }
  if (m_pLogger && !m_bValidateOnly) Log(u"End of Session");
  m_pLogger.reset();
  if (m_hInstanceMutex) CloseHandle(m_hInstanceMutex);
}

int CSetupApp::ExitInstance() {
  CWinApp::ExitInstance();
  return m_bCommandLineAccepted ? kExitCommandLineAccepted : kExitCommandLineRejected;
}

void CSetupApp::Log(std::u16string_view text, std::int32_t level) const {
  if (m_pLogger) m_pLogger->Write(text, level);
}

const char16_t* CSetupApp::LanguageCode() const { return SetupLanguageTable::GetLanguageCode(m_nLanguage); }

void CSetupApp::LoadLogger() {
  m_pLogger = std::make_unique<LoggerBinding>();
  m_pLogger->Load(m_strResourceFolder);
}

bool CSetupApp::LoadServices() {
  const std::u16string path = LibraryInFolder(m_strResourceFolder, u"Pellam.DLL");
  const HMODULE module = LoadLibraryW(path.c_str());
  const auto getClass = module ? reinterpret_cast<GetClassFunction>(GetProcAddress(module, "GetClass")) : nullptr;
  if (module && !getClass) FreeLibrary(module);
  m_pServices = getClass ? getClass() : nullptr;
  if (!m_pServices) {
    Log(u"Cannot Load SetupServices component - exiting");
    return false;
  }
  // The services object keeps its own module handle, and the destructor takes it back from there
  // to free the library.
  m_pServices->SetModule(module);
  return true;
}

ISystemServices* CSetupApp::SystemServices() const { return m_pServices ? m_pServices->GetISystemServices() : nullptr; }
