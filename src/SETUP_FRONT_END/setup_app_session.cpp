// The interactive part of the setup program: the single-instance guard, the welcome dialog, the sequencer's
// runs and the end of the session (the uninstaller registered or removed, the restart).
#include "base/modules.h"
#include "base/sync.h"
#include "command_line.h"
#include "engine/velnor_interface.h"
#include "error_dialog/error_message_dlg.h"
#include "front_end_view.h"
#include "library_path.h"
#include "products.h"
#include "setup_app.h"
#include "translator/translator.h"

namespace {

// A forward slash, not the kernel's backslash: the name lives in the session's namespace.
constexpr char16_t kInstanceMutex[] = u"Global/FYK_191c6bed-370e-449f-b24b-1b0beca7e862";
constexpr char16_t kUninstallArguments[] = u" /cmd \"-Gr\"";
constexpr int kAnotherInstanceError = 1;
constexpr std::int32_t kRunAgain = 2;
constexpr std::int32_t kSessionCompleted = 1;

}  // namespace

BOOL CSetupApp::InitInstance() {
  CWinApp::InitInstance();
  if (m_bStop || !GuardSingleInstance()) return FALSE;
  IVelnor* sequencer = LoadSequencer();
  if (!sequencer) return FALSE;
  EndSession(RunSessions(*sequencer));
  sequencer->Release();
  return FALSE;
}

bool CSetupApp::GuardSingleInstance() {
  m_hInstanceMutex = OpenMutexW(MUTEX_ALL_ACCESS, FALSE, kInstanceMutex);
  if (m_hInstanceMutex) {
    Log(std::u16string(105, u'-'));
    Log(u"Another instance already running");
    // An unattended session has nobody to close the dialog: the log line is all it leaves.
    if (!m_bSilent) ShowAnotherInstanceError();
    return false;
  }
  SECURITY_ATTRIBUTES attributes{};
  attributes.nLength = sizeof attributes;
  attributes.lpSecurityDescriptor = nullptr;
  attributes.bInheritHandle = FALSE;
  m_hInstanceMutex = CreateMutexW(&attributes, TRUE, kInstanceMutex);
  const DWORD error = GetLastError();
  // Another instance made it in between, or it is not ours to open: end without a word.
  if (error == ERROR_ALREADY_EXISTS || (!m_hInstanceMutex && error == ERROR_ACCESS_DENIED)) return false;
  return true;
}

void CSetupApp::ShowAnotherInstanceError() const {
  CTranslator translator;
  translator.SelectLanguage(m_nLanguage, GetModuleHandleW(nullptr));
  CErrorMessageDlg dialog;
  dialog.SetLanguage(m_nLanguage);
  dialog.SetTranslator(&translator);
  dialog.SetErrorCode(kAnotherInstanceError);
  dialog.DoModal();
}

IVelnor* CSetupApp::LoadSequencer() {
  const std::u16string path = LibraryInFolder(m_strResourceFolder, u"Velnor.DLL");
  const HMODULE module = LoadLibraryW(path.c_str());
  if (!module) {
    Log(GetLastError() == ERROR_MOD_NOT_FOUND ? u"Missing component:Velnor" : u"Failed to load component:Velnor");
    return nullptr;
  }
  const auto getClass = reinterpret_cast<GetVelnorClassFunction>(GetProcAddress(module, "GetClass"));
  if (!getClass) {
    FreeLibrary(module);
    Log(u"GetProcAddress failed from Velnor::GetClass");
    return nullptr;
  }
  // The library stays loaded until the program ends.
  IVelnor* sequencer = getClass();
  if (!sequencer) {
    Log(u"Failed to load Sequencer");
    return nullptr;
  }
  sequencer->SetModule(module);
  return sequencer;
}

std::int32_t CSetupApp::RunSessions(IVelnor& sequencer) {
  CFrontEndView welcome;
  welcome.SetSetupMode(m_nSetupMode);
  welcome.SetProduct(m_nProduct);
  welcome.SetLanguage(m_nLanguage);
  welcome.FillLanguageList(m_languages);
  welcome.SetProductText(m_strProductText);
  welcome.SetLinkText(kMakerWebHost);
  welcome.SetDriverOnlySource(SystemServices(), m_strSetupFolder, m_pLogger.get());

  std::int32_t sessionResult = 0;
  std::int32_t again = 0;
  do {
    std::int32_t choice = kWelcomeStart;
    if (!m_bSilent) {
      welcome.DoModal();
      choice = welcome.GetResult();
      m_nLanguage = welcome.GetLanguage();
    }
    Log(std::u16string(u"The user has selected the language: ") + LanguageCode());
    if (choice == kWelcomeStart) {
      sequencer.SetCancelled(0);
      Log(m_nSetupMode == kSetupModeInstallation ? u"Starting installation" : u"Starting un-installation");
    } else if (choice == kWelcomeCancel) {
      sequencer.SetCancelled(1);
      Log(u"Session was cancelled by the user");
    }
    sequencer.SetLanguage(m_nLanguage);
    sequencer.SetSilent(m_bSilent);
    sequencer.SetSetupMode(m_nSetupMode);
    sequencer.SetProduct(m_nProduct);
    sequencer.SetCommandLine(m_strCommandText.c_str());
    sequencer.SetResourceDirectory(m_strResourceFolder.c_str());
    sequencer.SetX86PackageInf(m_strX86PackageInf.c_str());
    sequencer.SetX64PackageInf(m_strX64PackageInf.c_str());

    const std::int32_t run = sequencer.Run();
    // A failed run after a completed one leaves the session completed.
    if (sessionResult != kSessionCompleted) sessionResult = run;
    again = sequencer.GetResult();
    if (sessionResult == kSessionCompleted) {
      m_bRebootNeeded = sequencer.IsRebootNeeded();
      if (m_nSetupMode == kSetupModeInstallation) {
        m_strInstalledX86Path = ReadPackagePath(sequencer, &IVelnor::GetX86PackagePath, u"GetX86PackagePath");
        m_strInstalledX64Path = ReadPackagePath(sequencer, &IVelnor::GetX64PackagePath, u"GetX64PackagePath");
      }
    }
  } while (again == kRunAgain);
  return sessionResult;
}

std::u16string CSetupApp::ReadPackagePath(IVelnor& sequencer, std::int32_t (IVelnor::*read)(WCHAR*),
                                          std::u16string_view name) const {
  WCHAR path[MAX_PATH] = {};
  const std::int32_t error = (sequencer.*read)(path);
  if (error == 0) return path;
  // What the buffer holds then is no path of the package (a path that did not fit would be cut): nothing of it
  // is stored.
  Log(u"IVelnor::" + std::u16string(name) + u"() Failed with error:" + DecimalText(error) + u" ", kLineAdvanced);
  return {};
}

void CSetupApp::EndSession(std::int32_t sessionResult) {
  const bool installation = m_nSetupMode == kSetupModeInstallation;
  if (sessionResult != kSessionCompleted) {
    Log(installation ? u"Installation session ended on error" : u"Un-installation session ended on error");
    return;
  }
  if (m_bSilent) {
    // A silent session leaves the uninstaller and the machine as they are.
    Log(installation ? u"Installation session ended successfully" : u"Un-installation session ended successfully");
    return;
  }
  ISystemServices* system = SystemServices();
  const char16_t* product = GetProductGuid(m_nProduct);
  if (installation) {
    Log(u"Installation session ended successfully - Registering Setup");
    if (system) {
      CTranslator translator;
      translator.SelectLanguage(m_nLanguage, GetModuleHandleW(nullptr));
      const std::u16string shortcut = translator.GetText(u"MSG_SETUP_WELCOME_UNINSTALL");
      system->RegisterSetup(product, kUninstallArguments, shortcut.c_str(), GetProductName(m_nProduct),
                            m_strInstalledX86Path.c_str());
      system->SetLanguage(product, m_nLanguage);
      system->SetPackagePaths(product, m_strInstalledX86Path.c_str(), m_strInstalledX64Path.c_str());
    }
  } else {
    Log(u"Un-installation session ended successfully - Unregistering Setup");
    if (system) {
      system->UnregisterSetup(product, GetProductName(m_nProduct));
      system->DeleteProductKey(product);
    }
  }
  Log(u"Reboot - Reboot the workstation");
  if (system && m_bRebootNeeded) system->Reboot();
}
