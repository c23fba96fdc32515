#include "base/wait_rules.h"

#include <algorithm>

#include "base/process_identity.h"
#include "base/winplat.h"

namespace winplat::kernel {
namespace {

bool is(const Slot& slot, Kind kind) { return slot.kind == static_cast<std::uint32_t>(kind); }

bool signaled(const Slot& slot) { return (slot.flags & kSignaled) != 0; }

// A process or thread that nobody in this process will signal: its subject is elsewhere and no live
// parent of ours collects its end.
bool watched_from_afar(const Slot& slot) {
  if (signaled(slot) || slot.subject_pid == identity::own_pid()) return false;
  return !(slot.reaper_pid == identity::own_pid() && slot.reaper_start == identity::own_start_time());
}

void refresh_timer(Lock& lock, Slot& slot) {
  if (!(slot.flags & kTimerActive)) return;
  const std::int64_t now = clock::wall_ms();
  if (now < slot.due_ms) return;
  slot.flags |= kSignaled;
  ++slot.fire_count;
  if (slot.period_ms > 0) {
    // A periodic timer signals once for any number of periods missed, then runs on from now.
    const std::int64_t missed = (now - slot.due_ms) / slot.period_ms + 1;
    slot.due_ms += missed * slot.period_ms;
  } else {
    slot.flags &= ~kTimerActive;
  }
  lock.changed();
}

void refresh_mutex(Lock& lock, Slot& slot) {
  if (slot.owner_pid == 0 || slot.owner_pid == identity::own_pid()) return;
  if (!identity::alive(slot.owner_pid, slot.owner_start)) abandon_mutex(lock, slot);
}

void refresh_subject(Lock& lock, Slot& slot) {
  if (!watched_from_afar(slot)) return;
  if (slot.reaper_pid != 0 && identity::alive(slot.reaper_pid, slot.reaper_start)) return;
  if (identity::alive(slot.subject_pid, slot.subject_start)) return;
  // Nobody collected the exit status; a code set by the process itself stands, else 0.
  slot.flags |= kSignaled;
  if (!(slot.flags & kExitCodeFinal)) slot.exit_code = 0;
  lock.changed();
}

}  // namespace

bool waitable(Kind kind) { return kind != Kind::free && kind != Kind::mapping; }

void refresh(Lock& lock, std::uint32_t index) {
  Slot& slot = lock.slot(index);
  switch (static_cast<Kind>(slot.kind)) {
    case Kind::timer: refresh_timer(lock, slot); break;
    case Kind::mutex: refresh_mutex(lock, slot); break;
    case Kind::process:
    case Kind::thread: refresh_subject(lock, slot); break;
    default: break;
  }
}

bool ready(const Slot& slot, const WaitTicket& ticket) {
  switch (static_cast<Kind>(slot.kind)) {
    case Kind::event:
      return signaled(slot) || (slot.pulse_serial != ticket.pulse_serial && slot.pulse_tokens > 0);
    case Kind::mutex:
      return slot.owner_pid == 0 ||
             (slot.owner_pid == identity::own_pid() && slot.owner_tid == identity::own_tid());
    case Kind::semaphore: return slot.count > 0;
    case Kind::timer:
    case Kind::process:
    case Kind::thread: return signaled(slot);
    default: return false;
  }
}

bool acquire(Lock& lock, std::uint32_t index, const WaitTicket& ticket) {
  Slot& slot = lock.slot(index);
  switch (static_cast<Kind>(slot.kind)) {
    case Kind::event:
      if (!signaled(slot) && slot.pulse_serial != ticket.pulse_serial) {
        --slot.pulse_tokens;
      } else if (!(slot.flags & kManualReset)) {
        slot.flags &= ~kSignaled;
      }
      return false;
    case Kind::mutex: {
      if (slot.owner_pid != 0) {
        ++slot.recursion;
        return false;
      }
      const bool abandoned = (slot.flags & kAbandoned) != 0;
      slot.flags &= ~kAbandoned;
      take_mutex(lock, slot);
      return abandoned;
    }
    case Kind::semaphore: --slot.count; return false;
    case Kind::timer:
      if (!(slot.flags & kManualReset)) slot.flags &= ~kSignaled;
      return false;
    default: return false;
  }
}

std::optional<std::int64_t> poll_interval(const Slot& slot) {
  switch (static_cast<Kind>(slot.kind)) {
    case Kind::timer:
      if (!(slot.flags & kTimerActive)) return std::nullopt;
      return std::clamp<std::int64_t>(clock::real_span_ms(slot.due_ms - clock::wall_ms()), 1, kPollMs);
    case Kind::mutex:
      if (slot.owner_pid == 0 || slot.owner_pid == identity::own_pid()) return std::nullopt;
      return kPollMs;
    case Kind::process:
    case Kind::thread: return watched_from_afar(slot) ? std::optional<std::int64_t>(kPollMs) : std::nullopt;
    default: return std::nullopt;
  }
}

void enter_wait(Slot& slot, WaitTicket& ticket) {
  if (!is(slot, Kind::event)) return;
  ++slot.waiters;
  ticket.pulse_serial = slot.pulse_serial;
}

void leave_wait(Slot& slot) {
  if (is(slot, Kind::event) && slot.waiters > 0) --slot.waiters;
}

}  // namespace winplat::kernel
