#pragma once
// Who a process or thread is, in a way that survives pid reuse: a pid together with its start time.

#include <sys/types.h>

#include <cstdint>
#include <optional>

namespace winplat::identity {

// What can be told of a process known by its id and start time.
enum class Presence {
  runs,     // it runs: at least one of its threads does, its first one or another
  ended,    // all of its threads have ended, or another process has its id now
  unknown,  // the system could not be asked (no file handle is left to ask with, say)
};

// The start time of the process `pid` (clock ticks since boot, never 0), also of one that has ended and is
// not yet reaped. Nothing when it could not be read: `error` is ESRCH when no process has that id, else why.
std::optional<std::uint64_t> start_time(pid_t pid, int& error);
// The same, asked again for a short while when the system could not be asked at once.
std::optional<std::uint64_t> start_time_with_retries(pid_t pid, int& error);

Presence presence(pid_t pid, std::uint64_t start);
// Whether the process `pid` that started at `start` may still run: anything but a sure end, so that nothing
// of a live process is ever reaped on a failed look.
bool alive(pid_t pid, std::uint64_t start);

// Sends `signal` to the process `pid` that started at `start`, once it is seen to run, and without a race
// against the reuse of its id. 0 when sent; ESRCH when that process has ended; another errno when it could
// not be verified or signalled.
int signal_verified(pid_t pid, std::uint64_t start, int signal);

pid_t own_pid();
// Never 0: learnt when the library loads, asked again while unknown; a process that cannot learn it ends,
// since any record it made would tell the others that it had ended.
std::uint64_t own_start_time();
pid_t own_tid();

}  // namespace winplat::identity
