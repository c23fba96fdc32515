// kernel32.dll, which the platform provides itself, for the entries that callers look up at run time because
// older systems lack them (IsWow64Process). Windows keeps it loaded in every process, so GetModuleHandleW finds
// it without a LoadLibraryW.

#include "base/sysinfo.h"
#include "base/system_modules.h"

namespace {

[[maybe_unused]] const bool registered = winplat::register_system_module(
    u"kernel32.dll", {{"IsWow64Process", reinterpret_cast<void*>(&IsWow64Process)}}, true);

}  // namespace
