#include "entry/user_interf_app.h"

#include "base/modules.h"
#include "entry/held_language_dlls.h"
#include "entry/help_control.h"
#include "entry/own_module.h"
#include "entry/product_dialogs.h"
#include "settings/definition_cache.h"
#include "settings/validation_description_cache.h"
#include "sheet/splash_wnd.h"

namespace {

HINSTANCE g_moduleInstance = nullptr;

CUserInterfApp theApp;

}  // namespace

CUserInterfApp::CUserInterfApp() : CWinApp(u"jivfykmui") {}

BOOL CUserInterfApp::InitInstance() {
  g_moduleInstance = m_hInstance;
  CSplashWnd::EnableSplashScreen(true);
  InstallProductDialogs();
  return TRUE;
}

int CUserInterfApp::ExitInstance() {
  RemoveProductDialogs();
  ReleaseHeldLanguageDlls();
  ReleaseHelpControl();
  ClearStoredDescriptionCache();
  ClearDefinitionFileCache();
  return CWinApp::ExitInstance();
}

HINSTANCE ModuleInstance() { return g_moduleInstance ? g_moduleInstance : OwnModule(); }

// The framework's start of a regular DLL: the application object starts at the attach, in the DLL's own
// module state, and ends at the detach.
DLLEXPORT BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (reason == DLL_PROCESS_ATTACH) return theApp.InitInstance();
  if (reason == DLL_PROCESS_DETACH) theApp.ExitInstance();
  return TRUE;
}
