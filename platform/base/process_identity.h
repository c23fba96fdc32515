#pragma once
// Who a process or thread is, in a way that survives pid reuse: a pid together with its start time.

#include <sys/types.h>

#include <cstdint>

namespace winplat::identity {

// The start time of a running process (clock ticks since boot), 0 when there is none or it has exited
// (a zombie counts as exited).
std::uint64_t start_time(pid_t pid);
// Whether the process `pid` that started at `start` still runs. A process the system cannot be asked about
// (no file handle is left to ask with) is taken to run.
bool alive(pid_t pid, std::uint64_t start);

pid_t own_pid();
std::uint64_t own_start_time();
pid_t own_tid();

}  // namespace winplat::identity
