#include "base/process_object.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/file_paths.h"
#include "base/process.h"
#include "base/process_exit.h"
#include "base/process_identity.h"
#include "base/process_roster.h"
#include "base/process_startup.h"
#include "base/wait_rules.h"
#include "base/winerror.h"
#include "base/winplat.h"

namespace winplat::kernel {
namespace {

bool is(const Slot& slot, Kind kind) { return slot.kind == static_cast<std::uint32_t>(kind); }

bool is_current_process(HANDLE handle) { return handle == GetCurrentProcess(); }

// The processes a process may open: itself and the machine root's processes of its user (the roster's
// members); one of another root or user is not there for it.
bool of_this_machine(pid_t pid, std::uint64_t start) {
  if (pid == identity::own_pid()) return true;
  const auto members = roster::members();
  return std::any_of(members.begin(), members.end(),
                     [&](const roster::Member& member) { return member.pid == pid && member.start == start; });
}

void set_final_code(Lock& lock, Slot& slot, DWORD exit_code) {
  slot.exit_code = exit_code;
  slot.flags |= kExitCodeFinal;
  lock.changed();
}

}  // namespace

std::shared_ptr<KernelObject> make_child_process() {
  bool existed = false;
  return create_object(
      Kind::process, u"",
      [](Lock&, Slot& slot) {
        slot.reaper_pid = identity::own_pid();
        slot.reaper_start = identity::own_start_time();
        return true;
      },
      existed);
}

void set_subject(const KernelObject& process, pid_t pid, std::uint64_t start) {
  Lock lock(process.region());
  Slot& slot = lock.slot(process.index());
  slot.subject_pid = pid;
  slot.subject_start = start;
}

std::shared_ptr<KernelObject> open_process(pid_t pid) {
  int error = 0;
  const auto start = pid == identity::own_pid() ? identity::own_start_time() : identity::start_time(pid, error);
  if (!start && error != ESRCH) {
    // Which process has the id cannot be told, and handing out another's would be worse than failing.
    SetLastError(files::error_from_errno(error, {}));
    return nullptr;
  }
  auto region = Region::current();
  if (!region) return nullptr;
  Lock lock(*region);
  for (std::uint32_t i = 0; i < kSlotCount; ++i) {
    const Slot& slot = lock.slot(i);
    if (!is(slot, Kind::process) || slot.subject_pid != pid) continue;
    if (start && slot.subject_start != *start) continue;  // an earlier process of that id
    if (!lock.hold(i)) break;
    return std::make_shared<KernelObject>(region, lock, i);
  }
  if (!start || !of_this_machine(pid, *start)) {
    SetLastError(ERROR_INVALID_PARAMETER);  // as for an id no process has
    return nullptr;
  }
  const auto index = lock.allocate(Kind::process, u"");
  if (!index) {
    SetLastError(ERROR_NO_SYSTEM_RESOURCES);
    return nullptr;
  }
  Slot& slot = lock.slot(*index);
  slot.subject_pid = pid;
  slot.subject_start = *start;
  return std::make_shared<KernelObject>(region, lock, *index);
}

void record_own_exit(DWORD exit_code) {
  abandon_own_mutexes();
  std::error_code ec;
  if (!std::filesystem::exists(state_folder("objects") / "kernel", ec)) return;  // nobody can be watching
  const auto region = Region::current();
  if (!region) return;
  Lock lock(*region);
  abandon_mutexes(lock, identity::own_pid(), std::nullopt);
  std::uint32_t passed_index = kSlotCount;
  std::uint32_t passed_serial = 0;
  if (const char* passed = startup::process_slot()) std::sscanf(passed, "%u %u", &passed_index, &passed_serial);
  for (std::uint32_t i = 0; i < kSlotCount; ++i) {
    Slot& slot = lock.slot(i);
    if (!is(slot, Kind::process)) continue;
    const bool passed_to_us = i == passed_index && slot.serial == passed_serial;
    const bool about_us = slot.subject_pid == identity::own_pid() && slot.subject_start == identity::own_start_time();
    if (passed_to_us || about_us) set_final_code(lock, slot, exit_code);
  }
}

std::optional<ProcessSubject> process_subject(HANDLE process) {
  if (is_current_process(process)) return ProcessSubject{identity::own_pid(), identity::own_start_time()};
  ProcessSubject subject{};
  const BOOL found = change_object(process, Kind::process, [&](Lock&, Slot& slot) {
    subject = {slot.subject_pid, slot.subject_start};
    return TRUE;
  });
  if (!found) return std::nullopt;
  return subject;
}

// The process object behind a handle (not the pseudo-handle); null with ERROR_INVALID_HANDLE.
std::shared_ptr<KernelObject> process_object(HANDLE handle) { return lookup(handle, {Kind::process}); }

}  // namespace winplat::kernel

namespace kernel = winplat::kernel;

WINBASEAPI BOOL WINAPI GetExitCodeProcess(HANDLE process, LPDWORD exit_code) {
  if (!exit_code) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (kernel::is_current_process(process)) {
    *exit_code = STILL_ACTIVE;
    return TRUE;
  }
  return kernel::change_object(process, kernel::Kind::process, [&](kernel::Lock& lock, kernel::Slot& slot) {
    kernel::refresh(lock, lock.region().index_of(slot));
    *exit_code = (slot.flags & kernel::kSignaled) ? slot.exit_code : STILL_ACTIVE;
    return TRUE;
  });
}

WINBASEAPI BOOL WINAPI TerminateProcess(HANDLE process, UINT exit_code) {
  if (kernel::is_current_process(process)) {
    kernel::record_own_exit(exit_code);
    _exit(static_cast<int>(exit_code));
  }
  bool is_self = false;
  const BOOL killed = kernel::change_object(process, kernel::Kind::process, [&](kernel::Lock& lock,
                                                                                kernel::Slot& slot) {
    namespace identity = winplat::identity;
    if (slot.flags & kernel::kSignaled) {
      SetLastError(ERROR_ACCESS_DENIED);  // as for any process that has ended
      return FALSE;
    }
    if (slot.subject_pid == identity::own_pid() && slot.subject_start == identity::own_start_time()) {
      is_self = true;
      return TRUE;
    }
    // Only a process seen to run with its own start time is killed: never one that now has its id. The kill
    // comes under the lock, so whoever collects the end finds the code given here.
    if (const int error = identity::signal_verified(slot.subject_pid, slot.subject_start, SIGKILL)) {
      SetLastError(error == ESRCH ? ERROR_ACCESS_DENIED : winplat::files::error_from_errno(error, {}));
      return FALSE;
    }
    kernel::set_final_code(lock, slot, exit_code);
    return TRUE;
  });
  if (is_self) {
    kernel::record_own_exit(exit_code);
    _exit(static_cast<int>(exit_code));
  }
  return killed;
}

namespace winplat {

void exit_process(std::uint32_t exit_code, int host_status) {
  kernel::record_own_exit(exit_code);
  std::exit(host_status);
}

}  // namespace winplat

WINBASEAPI void WINAPI ExitProcess(UINT exit_code) { winplat::exit_process(exit_code, static_cast<int>(exit_code)); }

WINBASEAPI DWORD WINAPI GetCurrentProcessId(void) { return static_cast<DWORD>(winplat::identity::own_pid()); }

WINBASEAPI HANDLE WINAPI GetCurrentProcess(void) { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)); }

WINBASEAPI HANDLE WINAPI OpenProcess(DWORD, BOOL inherit, DWORD process_id) {
  if (process_id == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto object = kernel::open_process(static_cast<pid_t>(process_id));
  return object ? kernel::insert(std::move(object), inherit != FALSE) : nullptr;
}

WINBASEAPI DWORD WINAPI GetProcessId(HANDLE process) {
  if (kernel::is_current_process(process)) return GetCurrentProcessId();
  DWORD pid = 0;
  kernel::change_object(process, kernel::Kind::process, [&](kernel::Lock&, kernel::Slot& slot) {
    pid = static_cast<DWORD>(slot.subject_pid);
    return TRUE;
  });
  return pid;
}

WINBASEAPI DWORD WINAPI WaitForInputIdle(HANDLE process, DWORD) {
  if (kernel::is_current_process(process) || kernel::process_object(process)) return 0;
  return WAIT_FAILED;
}
