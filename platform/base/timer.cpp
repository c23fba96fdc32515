// Waitable timers. Due times are virtual wall-clock milliseconds, so a test that speeds the clock up sees
// them fall due early; waiters look at them (see wait_rules.cpp) rather than anyone signalling them. A
// completion routine runs in the setting thread's next alertable wait after the timer fell due.

#include <algorithm>

#include "base/named_object.h"
#include "base/sync.h"
#include "base/thread_state.h"
#include "base/winerror.h"
#include "base/winplat.h"

namespace kernel = winplat::kernel;

namespace {

// 100 ns units between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kUnixEpochAsFiletime = 116444736000000000LL;
constexpr std::int64_t kUnitsPerMs = 10000;

// A due time in 100 ns units: negative is relative to now, otherwise an absolute UTC FILETIME.
std::int64_t due_wall_ms(std::int64_t due) {
  if (due < 0) {
    const std::int64_t span = -(due + 1) / kUnitsPerMs + 1;  // rounded up, without overflowing at the minimum
    return winplat::clock::wall_ms() + span;
  }
  return (due - kUnixEpochAsFiletime) / kUnitsPerMs;
}

}  // namespace

WINBASEAPI HANDLE WINAPI CreateWaitableTimerW(LPSECURITY_ATTRIBUTES attributes, BOOL manual_reset, LPCWSTR name) {
  std::u16string text;
  if (!kernel::object_name(name, text)) return nullptr;
  return kernel::create_object(kernel::Kind::timer, text, attributes, [&](kernel::Lock&, kernel::Slot& slot) {
    slot.flags = manual_reset ? kernel::kManualReset : 0u;
    return true;
  });
}

WINBASEAPI HANDLE WINAPI OpenWaitableTimerW(DWORD, BOOL inherit, LPCWSTR name) {
  return kernel::open_object(kernel::Kind::timer, name, inherit);
}

WINBASEAPI BOOL WINAPI SetWaitableTimer(HANDLE timer, const LARGE_INTEGER* due_time, LONG period,
                                        PTIMERAPCROUTINE completion, LPVOID argument, BOOL) {
  const auto object = kernel::lookup(timer, {kernel::Kind::timer});
  if (!object) return FALSE;
  if (!due_time || period < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::uint32_t fires = 0;
  {
    kernel::Lock lock(object->region());
    kernel::Slot& slot = lock.slot(object->index());
    // Setting a timer stops it if it runs and leaves it not signalled until the new due time.
    slot.flags = (slot.flags & ~kernel::kSignaled) | kernel::kTimerActive;
    slot.due_ms = due_wall_ms(due_time->QuadPart);
    slot.period_ms = period;
    fires = slot.fire_count;
    lock.changed();
  }
  auto& completions = kernel::thread_state().completions;
  std::erase_if(completions, [&](const kernel::TimerCompletion& c) {
    const auto known = c.timer.lock();
    return !known || known == object;
  });
  if (completion) completions.push_back({object, completion, argument, fires});
  return TRUE;
}

// Stops the timer; a timer already signalled stays so.
WINBASEAPI BOOL WINAPI CancelWaitableTimer(HANDLE timer) {
  return kernel::change_object(timer, kernel::Kind::timer, [](kernel::Lock&, kernel::Slot& slot) {
    slot.flags &= ~kernel::kTimerActive;
    return TRUE;
  });
}
