// setupapi.dll, which the platform provides itself: LoadLibraryW of "<windows folder>\system32\setupapi.dll"
// answers it, and its entries are the Setup API calls.

#include "base/system_modules.h"
#include "setup/setupapi.h"

namespace {

template <class Function>
void* entry(Function* function) {
  return reinterpret_cast<void*>(function);
}

[[maybe_unused]] const bool registered = winplat::register_system_module(
    u"setupapi.dll", {{"SetupOpenInfFileW", entry(&SetupOpenInfFileW)},
                      {"SetupCloseInfFile", entry(&SetupCloseInfFile)},
                      {"SetupFindFirstLineW", entry(&SetupFindFirstLineW)},
                      {"SetupFindNextLine", entry(&SetupFindNextLine)},
                      {"SetupGetLineTextW", entry(&SetupGetLineTextW)},
                      {"SetupGetStringFieldW", entry(&SetupGetStringFieldW)},
                      {"SetupCopyOEMInfW", entry(&SetupCopyOEMInfW)},
                      {"SetupUninstallOEMInfW", entry(&SetupUninstallOEMInfW)}});

}  // namespace
