#pragma once
// A look over the machine's processes through the process status calls, for programs that find others by
// the name of their program.

#include <optional>
#include <string>
#include <vector>

#include "base/winapi.h"
#include "base/wintypes.h"

namespace winplat {

// One enumeration of at most 1024 process ids (a 4096-byte table); nothing when the enumeration fails.
WINPLAT_VISIBLE std::optional<std::vector<DWORD>> survey_process_ids();

// The base name of the first module of an opened process; empty when it cannot be read.
WINPLAT_VISIBLE std::u16string process_program_name(HANDLE process);

}  // namespace winplat
