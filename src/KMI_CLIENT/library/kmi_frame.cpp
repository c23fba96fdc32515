// The library's start and end, its entry point and the entry points it does not implement.

#include "base/modules.h"
#include "kmi_exports.h"
#include "kmi_library.h"
#include "kmi_results.h"

// Does nothing on load or unload and always reports success, so loading the library sets up no
// state of its own.
DLLEXPORT BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

// Forwards to the one library object, so its Init and Exit decide what the other exports find.
DLLEXPORT int KmiInit() { return kmi::library().Init(); }

DLLEXPORT int KmiExit() { return kmi::library().Exit(); }

namespace {

// One helper gives every unsupported export the same kNotSupported result.
int not_implemented() { return kmi::kNotSupported; }

}  // namespace

DLLEXPORT int KmiUserCreate() { return not_implemented(); }
DLLEXPORT int KmiUserDelete() { return not_implemented(); }
DLLEXPORT int KmiUserChangePassword() { return not_implemented(); }
DLLEXPORT int KmiUserSetInfoInt() { return not_implemented(); }
DLLEXPORT int KmiUserSetInfoStr() { return not_implemented(); }
DLLEXPORT int KmiJobFileInfoEnumStart() { return not_implemented(); }
DLLEXPORT int KmiJobFileInfoEnumNextElement() { return not_implemented(); }
DLLEXPORT int KmiJobFileInfoEnumEnd() { return not_implemented(); }
DLLEXPORT int KmiAddIntermediateGroup() { return not_implemented(); }
DLLEXPORT int KmiRemoveIntermediateGroup() { return not_implemented(); }
DLLEXPORT int KmiEnumAt() { return not_implemented(); }
