// Compiled into Velnor.dll alone: a test program that takes the sequencer's code keeps its own application.

#include "engine/library/velnor_app.h"

#include "base/modules.h"

namespace {

CVelnorApp theApp;

}  // namespace

CVelnorApp::CVelnorApp() : CWinApp(u"Velnor") {}

BOOL CVelnorApp::InitInstance() {
  CWinApp::InitInstance();
  return TRUE;
}

// The framework's start of a regular library: the application starts at the attach, in the library's own
// module state, and ends at the detach.
DLLEXPORT BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (reason == DLL_PROCESS_ATTACH) return theApp.InitInstance();
  if (reason == DLL_PROCESS_DETACH) theApp.ExitInstance();
  return TRUE;
}
