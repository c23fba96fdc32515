#include "module_state.h"

#include "base/modules.h"
#include "base/sync.h"
#include "entry/help_control.h"

namespace {

HINSTANCE g_instance = nullptr;
CRITICAL_SECTION g_connectGuard;
bool g_connectGuardMade = false;
// A critical section admits its own thread again; a modal loop inside a Connect must not start another.
bool g_connectRunning = false;

}  // namespace

HINSTANCE ModuleInstance() { return g_instance; }

bool TryEnterConnectGuard() {
  if (!g_connectGuardMade || !TryEnterCriticalSection(&g_connectGuard)) return false;
  if (g_connectRunning) {
    LeaveCriticalSection(&g_connectGuard);
    return false;
  }
  g_connectRunning = true;
  return true;
}

void LeaveConnectGuard() {
  g_connectRunning = false;
  LeaveCriticalSection(&g_connectGuard);
}

// The C++ runtime is started by the loader before this runs, so only the module's own state is set up here.
DLLEXPORT BOOL WINAPI DtmpEntryFunc(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_instance = instance;
    InitializeCriticalSection(&g_connectGuard);
    g_connectGuardMade = true;
  } else if (reason == DLL_PROCESS_DETACH) {
    ReleaseHelpControl();
    if (g_connectGuardMade) {
      DeleteCriticalSection(&g_connectGuard);
      g_connectGuardMade = false;
    }
  }
  return TRUE;
}

// The loader of the platform enters a module through DllMain.
DLLEXPORT BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  return DtmpEntryFunc(instance, reason, reserved);
}
