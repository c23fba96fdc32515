#include "frame/caldra_dll_app.h"

#include "base/modules.h"
#include "module_dialogs/caldra_dialogs.h"

namespace {

HINSTANCE g_caldraInstance = nullptr;

CCaldra_dllApp theApp;

}  // namespace

// The framework gives the object its module's instance while it is constructed.
CCaldra_dllApp::CCaldra_dllApp() : CWinApp(u"jivfykxml") { g_caldraInstance = m_hInstance; }

HINSTANCE CaldraInstance() { return g_caldraInstance; }

// The framework's start of a regular DLL: the application object starts at the attach, in the DLL's own
// module state, and ends at the detach. The module's dialogs are in force in between.
DLLEXPORT BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (reason == DLL_PROCESS_ATTACH) {
    InstallCaldraDialogs();
    return theApp.InitInstance();
  }
  if (reason == DLL_PROCESS_DETACH) {
    theApp.ExitInstance();
    RemoveCaldraDialogs();
  }
  return TRUE;
}
