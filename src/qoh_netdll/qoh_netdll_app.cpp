#include "qoh_netdll_app.h"

#include "base/modules.h"

namespace {

Cqoh_netdllApp theApp;

}  // namespace

Cqoh_netdllApp::Cqoh_netdllApp() : CWinApp(u"qoh_netdll") {}

// The framework's start of a regular DLL: the application object starts at the attach, in the DLL's own
// module state, and ends at the detach.
DLLEXPORT BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (reason == DLL_PROCESS_ATTACH) return theApp.InitInstance();
  if (reason == DLL_PROCESS_DETACH) theApp.ExitInstance();
  return TRUE;
}
