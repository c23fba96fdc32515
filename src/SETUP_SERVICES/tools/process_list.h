#pragma once
// The processes the tool may see (those of the caller's session: here, of its machine root and user) and
// the base name of each one's program.

#include <optional>
#include <string>
#include <vector>

#include "base/wintypes.h"

namespace process_stop {

// One enumeration of at most 1024 process ids; nothing when the enumeration fails.
std::optional<std::vector<DWORD>> enumerate_processes();

// The base name of the first module of an opened process; empty when it cannot be read.
std::u16string program_name(HANDLE process);

}  // namespace process_stop
