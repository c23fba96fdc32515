// WaitForSingleObject and WaitForMultipleObjects over the shared kernel-object table. A wait holds the
// table's lock while it looks, and sleeps on the table's futex word between looks, so a change made by any
// process wakes it. Time-outs are virtual: the clock seam says how long to really wait. An alertable wait
// also looks at the timers whose completion routines the thread set, and runs those that fell due. Inside a
// cancellation scope a wait on a process ends, as a time-out, at the scope's deadline or cancellation.

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "base/cancellation.h"
#include "base/named_object.h"
#include "base/process.h"
#include "base/sync.h"
#include "base/thread_state.h"
#include "base/wait_alertable.h"
#include "base/wait_rules.h"
#include "base/winerror.h"
#include "base/winplat.h"

namespace winplat::kernel {
namespace {

using Clock = std::chrono::steady_clock;
using Deadline = std::optional<Clock::time_point>;

// 100 ns units between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kUnixEpochAsFiletime = 116444736000000000LL;

// One handle of a wait; a pseudo-handle of the own process or thread has no object and is never signalled.
struct Entry {
  std::shared_ptr<KernelObject> object;
  WaitTicket ticket;
};

// A timer with a completion routine of this thread; `completion` indexes the thread's list.
struct Armed {
  std::shared_ptr<KernelObject> timer;
  std::size_t completion;
};

struct Call {
  void(WINAPI* routine)(LPVOID, DWORD, DWORD);
  LPVOID argument;
};

bool is_own_pseudo_handle(HANDLE handle) {
  return handle == GetCurrentProcess() || handle == GetCurrentThread();
}

DWORD fail(DWORD error) {
  SetLastError(error);
  return WAIT_FAILED;
}

// The index of a satisfied wait with what it took, or nothing.
std::optional<DWORD> try_satisfy(Lock& lock, std::vector<Entry>& entries, bool all) {
  if (!all) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      Entry& e = entries[i];
      if (!e.object || !ready(lock.slot(e.object->index()), e.ticket)) continue;
      const bool abandoned = acquire(lock, e.object->index(), e.ticket);
      return static_cast<DWORD>((abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i);
    }
    return std::nullopt;
  }
  if (entries.empty()) return std::nullopt;
  for (const Entry& e : entries) {
    if (!e.object || !ready(lock.slot(e.object->index()), e.ticket)) return std::nullopt;
  }
  std::optional<DWORD> first_abandoned;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (acquire(lock, entries[i].object->index(), entries[i].ticket) && !first_abandoned) {
      first_abandoned = static_cast<DWORD>(WAIT_ABANDONED_0 + i);
    }
  }
  return first_abandoned.value_or(WAIT_OBJECT_0);
}

// The completion routines of armed timers that fell due since they last ran; marks them as run.
std::vector<Call> due_completions(Lock& lock, const std::vector<Armed>& armed) {
  std::vector<Call> calls;
  auto& completions = thread_state().completions;
  for (const Armed& a : armed) {
    refresh(lock, a.timer->index());
    TimerCompletion& completion = completions[a.completion];
    const std::uint32_t fires = lock.slot(a.timer->index()).fire_count;
    if (fires == completion.fires_seen) continue;
    completion.fires_seen = fires;
    calls.push_back({completion.routine, completion.argument});
  }
  return calls;
}

void merge_poll(std::optional<std::int64_t>& sleep, const Slot& slot) {
  if (const auto poll = poll_interval(slot)) sleep = std::min(sleep.value_or(*poll), *poll);
}

std::optional<std::int64_t> ms_until(const Deadline& deadline) {
  if (!deadline) return std::nullopt;
  using namespace std::chrono;
  return duration_cast<milliseconds>(*deadline - Clock::now() + microseconds(999)).count();
}

DWORD sleep_out(const Deadline& deadline) {
  while (!deadline || Clock::now() < *deadline) {
    std::this_thread::sleep_for(deadline ? *deadline - Clock::now() : std::chrono::hours(1));
  }
  return WAIT_TIMEOUT;
}

// Looks, and sleeps between looks, until the wait is satisfied, a completion routine is due, time is up or
// the scope has ended.
DWORD wait_locked(Region& region, std::vector<Entry>& entries, const std::vector<Armed>& armed, bool all,
                  const Deadline& deadline, const cancellation::ScopeRef& scope, std::vector<Call>& calls) {
  Lock lock(region);
  for (Entry& e : entries) {
    if (e.object) enter_wait(lock.slot(e.object->index()), e.ticket);
  }
  DWORD result = WAIT_TIMEOUT;
  for (;;) {
    calls = due_completions(lock, armed);
    if (!calls.empty()) {
      result = WAIT_IO_COMPLETION;
      break;
    }
    std::optional<std::int64_t> sleep;
    for (const Armed& a : armed) merge_poll(sleep, lock.slot(a.timer->index()));
    for (const Entry& e : entries) {
      if (!e.object) continue;
      refresh(lock, e.object->index());
      merge_poll(sleep, lock.slot(e.object->index()));
    }
    if (const auto satisfied = try_satisfy(lock, entries, all)) {
      result = *satisfied;
      break;
    }
    const auto remaining = ms_until(deadline);
    if ((remaining && *remaining <= 0) || cancellation::ended(scope)) break;
    if (remaining) sleep = std::min(sleep.value_or(*remaining), *remaining);
    lock.wait(sleep);
  }
  for (const Entry& e : entries) {
    if (e.object) leave_wait(lock.slot(e.object->index()));
  }
  return result;
}

bool waits_on_a_process(const std::vector<Entry>& entries) {
  return std::any_of(entries.begin(), entries.end(),
                     [](const Entry& e) { return e.object && e.object->kind() == Kind::process; });
}

// The timers of this thread's completion routines that live in `region` (any region when null).
std::vector<Armed> armed_timers(Region* region) {
  std::vector<Armed> armed;
  const auto& completions = thread_state().completions;
  for (std::size_t i = 0; i < completions.size(); ++i) {
    auto timer = completions[i].timer.lock();
    if (!timer || (region && &timer->region() != region)) continue;
    region = &timer->region();
    armed.push_back({std::move(timer), i});
  }
  return armed;
}

DWORD wait(DWORD count, const HANDLE* handles, bool all, DWORD milliseconds, bool alertable) {
  std::vector<Entry> entries(count);
  Region* region = nullptr;
  for (DWORD i = 0; i < count; ++i) {
    if (is_own_pseudo_handle(handles[i])) continue;
    auto object = lookup_handle_as<KernelObject>(handles[i]);
    if (!object || !waitable(object->kind())) return fail(ERROR_INVALID_HANDLE);
    // Objects of two machine roots never meet in one wait.
    if (region && region != &object->region()) return fail(ERROR_NOT_SUPPORTED);
    region = &object->region();
    entries[i].object = std::move(object);
  }
  if (all) {
    for (DWORD i = 0; i < count; ++i) {
      for (DWORD j = i + 1; j < count; ++j) {
        if (entries[i].object && entries[j].object && entries[i].object->index() == entries[j].object->index()) {
          return fail(ERROR_INVALID_PARAMETER);
        }
      }
    }
  }
  Deadline deadline;
  if (milliseconds != INFINITE) {
    deadline = Clock::now() + std::chrono::milliseconds(clock::real_span_ms(milliseconds));
  }
  const cancellation::ScopeRef scope = waits_on_a_process(entries) ? cancellation::current() : nullptr;
  if (const auto scope_end = cancellation::deadline(scope)) {
    deadline = std::min(deadline.value_or(*scope_end), *scope_end);
  }
  const std::vector<Armed> armed = alertable ? armed_timers(region) : std::vector<Armed>{};
  if (!region && !armed.empty()) region = &armed.front().timer->region();
  if (!region) return sleep_out(deadline);

  // A change of state under the table's lock wakes the wait to see the cancellation.
  const auto wake = cancellation::on_cancel(scope, [region] {
    Lock lock(*region);
    lock.changed();
  });
  std::vector<Call> calls;
  const DWORD result = wait_locked(*region, entries, armed, all, deadline, scope, calls);
  // The routines run outside the lock: they may well use kernel objects themselves.
  ULARGE_INTEGER now;
  now.QuadPart = static_cast<ULONGLONG>(clock::wall_ms() * 10000 + kUnixEpochAsFiletime);
  for (const Call& call : calls) call.routine(call.argument, now.u.LowPart, now.u.HighPart);
  return result;
}

DWORD wait_for_handles(DWORD count, const HANDLE* handles, bool all, DWORD milliseconds, bool alertable) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) return fail(ERROR_INVALID_PARAMETER);
  return wait(count, handles, all, milliseconds, alertable);
}

}  // namespace
}  // namespace winplat::kernel

namespace winplat {

DWORD alertable_sleep(DWORD milliseconds) {
  const DWORD result = kernel::wait(0, nullptr, false, milliseconds, true);
  return result == WAIT_IO_COMPLETION ? result : 0;
}

}  // namespace winplat

WINBASEAPI DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  return winplat::kernel::wait_for_handles(1, &handle, false, milliseconds, false);
}

WINBASEAPI DWORD WINAPI WaitForSingleObjectEx(HANDLE handle, DWORD milliseconds, BOOL alertable) {
  return winplat::kernel::wait_for_handles(1, &handle, false, milliseconds, alertable != FALSE);
}

WINBASEAPI DWORD WINAPI WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all,
                                               DWORD milliseconds) {
  return winplat::kernel::wait_for_handles(count, handles, wait_all != FALSE, milliseconds, false);
}

WINBASEAPI DWORD WINAPI WaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, BOOL wait_all,
                                                 DWORD milliseconds, BOOL alertable) {
  return winplat::kernel::wait_for_handles(count, handles, wait_all != FALSE, milliseconds, alertable != FALSE);
}
