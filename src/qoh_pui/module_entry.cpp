// The module's entry point. The platform's loader calls a module's DllMain; it hands over to the entry
// point the module names itself.

#include "base/modules.h"
#include "module_state.h"
#include "pui_exports.h"

namespace {

HINSTANCE g_ownInstance = nullptr;
CRITICAL_SECTION g_sheetOpeningLock;
bool g_sheetOpeningLockCreated = false;

}  // namespace

HINSTANCE OwnInstance() { return g_ownInstance; }

CRITICAL_SECTION* SheetOpeningLock() {
  if (!g_sheetOpeningLockCreated) {
    InitializeCriticalSection(&g_sheetOpeningLock);
    g_sheetOpeningLockCreated = true;
  }
  return &g_sheetOpeningLock;
}

BOOL WINAPI DtmpEntryFunc(HINSTANCE instance, DWORD reason, LPVOID) {
  // The runtime's own start-up (static objects) has run when the loader maps the module.
  if (reason == DLL_PROCESS_ATTACH) {
    g_ownInstance = instance;
    SheetOpeningLock();
  } else if (reason == DLL_PROCESS_DETACH && g_sheetOpeningLockCreated) {
    DeleteCriticalSection(&g_sheetOpeningLock);
    g_sheetOpeningLockCreated = false;
  }
  return TRUE;
}

DLLEXPORT BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  return DtmpEntryFunc(instance, reason, reserved);
}
