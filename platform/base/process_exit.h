#pragma once
// The end of a program whose host parent is to read another status than the program's Windows exit code.

#include <cstdint>

#include "base/winapi.h"

namespace winplat {

// Ends the process as ExitProcess does, with the whole 32-bit code for the machine root's processes that wait
// on it, while a host parent reads `host_status` as its exit status (of which the host keeps 8 bits).
[[noreturn]] WINPLAT_VISIBLE void exit_process(std::uint32_t exit_code, int host_status);

}  // namespace winplat
