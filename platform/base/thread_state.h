#pragma once
// What the platform keeps per thread about kernel objects: the tables in which the thread took mutexes, the
// completion routines of the waitable timers it set, and the thread's own object. The thread's end abandons
// its mutexes, then signals its object.

#include <memory>
#include <optional>
#include <vector>

#include "base/thread_object.h"

namespace winplat::kernel {

// A completion routine of a waitable timer, run by the thread that set the timer in an alertable wait once
// the timer has fallen due.
struct TimerCompletion {
  std::weak_ptr<KernelObject> timer;  // the routine goes with the timer's last handle
  void(WINAPI* routine)(LPVOID argument, DWORD timer_low, DWORD timer_high);
  LPVOID argument;
  std::uint32_t fires_seen;  // the timer's fire count when the routine last ran or was set
};

struct ThreadState {
  std::vector<std::weak_ptr<Region>> mutex_tables;
  std::vector<TimerCompletion> completions;
  std::shared_ptr<ThreadObject> object;  // CreateThread's, or made when the thread first names itself
  std::optional<DWORD> exit_code;        // set by ExitThread

  ~ThreadState() { end(0); }
  // The thread ends having returned `returned` (ExitThread's code wins).
  void end(DWORD returned);
};

ThreadState& thread_state();

}  // namespace winplat::kernel
