// Mutexes: owned by a thread, taken again by it recursively, abandoned when the owning thread or process
// ends, so that the next waiter gets WAIT_ABANDONED.

#include "base/named_object.h"
#include "base/process_identity.h"
#include "base/sync.h"
#include "base/thread_state.h"
#include "base/wait_rules.h"
#include "base/winerror.h"

namespace kernel = winplat::kernel;

namespace winplat::kernel {
namespace {

// Remembers the table, so that the thread's end abandons what it still owns there.
void note_owner(Region& region) {
  auto& tables = thread_state().mutex_tables;
  for (const auto& known : tables) {
    if (known.lock().get() == &region) return;
  }
  tables.push_back(region.weak_from_this());
}

}  // namespace

void release_mutex(Slot& slot) {
  slot.owner_pid = 0;
  slot.owner_tid = 0;
  slot.owner_start = 0;
  slot.recursion = 0;
}

void take_mutex(Lock& lock, Slot& slot) {
  slot.owner_pid = identity::own_pid();
  slot.owner_tid = identity::own_tid();
  slot.owner_start = identity::own_start_time();
  slot.recursion = 1;
  note_owner(lock.region());
}

void abandon_mutex(Lock& lock, Slot& slot) {
  release_mutex(slot);
  slot.flags |= kAbandoned;
  lock.changed();
}

void abandon_mutexes(Lock& lock, pid_t pid, std::optional<pid_t> tid) {
  for (std::uint32_t i = 0; i < kSlotCount; ++i) {
    Slot& slot = lock.slot(i);
    if (slot.kind != static_cast<std::uint32_t>(Kind::mutex) || slot.owner_pid != pid) continue;
    if (!tid || slot.owner_tid == *tid) abandon_mutex(lock, slot);
  }
}

void abandon_own_mutexes() {
  auto& tables = thread_state().mutex_tables;
  for (const auto& weak : tables) {
    if (const auto region = weak.lock()) {
      Lock lock(*region);
      abandon_mutexes(lock, identity::own_pid(), identity::own_tid());
    }
  }
  tables = {};  // memory included: a first thread's thread-locals are never destroyed
}

}  // namespace winplat::kernel

namespace {

HANDLE create_mutex(LPSECURITY_ATTRIBUTES attributes, BOOL initial_owner, const std::u16string& name) {
  return kernel::create_object(kernel::Kind::mutex, name, attributes, [&](kernel::Lock& lock, kernel::Slot& slot) {
    if (initial_owner) kernel::take_mutex(lock, slot);
    return true;
  });
}

}  // namespace

WINBASEAPI HANDLE WINAPI CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initial_owner, LPCWSTR name) {
  std::u16string text;
  return kernel::object_name(name, text) ? create_mutex(attributes, initial_owner, text) : nullptr;
}

WINBASEAPI HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initial_owner, LPCSTR name) {
  std::u16string text;
  return kernel::object_name(name, text) ? create_mutex(attributes, initial_owner, text) : nullptr;
}

WINBASEAPI HANDLE WINAPI OpenMutexW(DWORD, BOOL inherit, LPCWSTR name) {
  return kernel::open_object(kernel::Kind::mutex, name, inherit);
}

WINBASEAPI BOOL WINAPI ReleaseMutex(HANDLE mutex) {
  return kernel::change_object(mutex, kernel::Kind::mutex, [](kernel::Lock& lock, kernel::Slot& slot) {
    if (slot.owner_pid != winplat::identity::own_pid() || slot.owner_tid != winplat::identity::own_tid()) {
      SetLastError(ERROR_NOT_OWNER);
      return FALSE;
    }
    if (--slot.recursion == 0) {
      kernel::release_mutex(slot);
      lock.changed();
    }
    return TRUE;
  });
}
