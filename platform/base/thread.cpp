// CreateThread over POSIX threads. A thread's handle is a slot of the kernel-object table, signalled with the
// exit code when the thread returns or calls ExitThread; the mutexes it still owns are abandoned first. A new
// thread belongs to the cancellation scope its creator is in.

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <future>
#include <optional>

#include "base/cancellation.h"
#include "base/process_identity.h"
#include "base/thread_state.h"
#include "base/threads.h"
#include "base/wait_rules.h"
#include "base/winerror.h"

namespace winplat::kernel {
namespace {

thread_local ThreadState current_thread;

struct Launch {
  std::shared_ptr<ThreadObject> object;
  LPTHREAD_START_ROUTINE start;
  LPVOID parameter;
  std::promise<pid_t> started;
  cancellation::ScopeRef scope;
};

void* run(void* argument) {
  std::unique_ptr<Launch> launch(static_cast<Launch*>(argument));
  current_thread.object = launch->object;
  {
    Lock lock(launch->object->region());
    lock.slot(launch->object->index()).subject_tid = identity::own_tid();
  }
  // The scope's thread-local slot is set up before the creator goes on: a first use later could register its
  // destructor under the loader's lock while a library unload holds that lock and waits for this thread.
  cancellation::enter(std::move(launch->scope));
  launch->started.set_value(identity::own_tid());
  launch->object->wait_until_resumed();
  const LPTHREAD_START_ROUTINE start = launch->start;
  const LPVOID parameter = launch->parameter;
  launch.reset();
  current_thread.end(start(parameter));
  return nullptr;
}

std::size_t stack_bytes(SIZE_T requested) {
  if (requested == 0) return 0;
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t rounded = (requested + page - 1) / page * page;
  const auto minimum = static_cast<std::size_t>(PTHREAD_STACK_MIN);
  return rounded < minimum ? minimum : rounded;
}

bool valid_priority(int priority) {
  switch (priority) {
    case THREAD_PRIORITY_IDLE:
    case THREAD_PRIORITY_LOWEST:
    case THREAD_PRIORITY_BELOW_NORMAL:
    case THREAD_PRIORITY_NORMAL:
    case THREAD_PRIORITY_ABOVE_NORMAL:
    case THREAD_PRIORITY_HIGHEST:
    case THREAD_PRIORITY_TIME_CRITICAL: return true;
    default: return false;
  }
}

}  // namespace

ThreadState& thread_state() { return current_thread; }

void ThreadState::end(DWORD returned) {
  abandon_own_mutexes();
  completions = {};  // freed now: a first thread that ends by ExitThread never has its thread-locals destroyed
  if (!object) return;
  {
    Lock lock(object->region());
    mark_ended(lock, lock.slot(object->index()), exit_code.value_or(returned));
  }
  object.reset();
}

DWORD ThreadObject::resume() {
  std::lock_guard lock(mutex_);
  const DWORD previous = suspend_count_;
  if (suspend_count_ > 0 && --suspend_count_ == 0) resumed_.notify_all();
  return previous;
}

void ThreadObject::wait_until_resumed() {
  std::unique_lock lock(mutex_);
  resumed_.wait(lock, [this] { return suspend_count_ == 0; });
}

std::shared_ptr<ThreadObject> make_thread_object(pid_t pid, std::uint64_t start, pid_t tid, DWORD suspend_count) {
  bool existed = false;
  auto object = create_object(
      Kind::thread, u"",
      [&](Lock&, Slot& slot) {
        slot.subject_pid = pid;
        slot.subject_start = start;
        slot.subject_tid = tid;
        // This process signals the end of its own threads and of the children it starts.
        slot.reaper_pid = identity::own_pid();
        slot.reaper_start = identity::own_start_time();
        return true;
      },
      existed,
      [&](std::shared_ptr<Region> region, Lock& lock, std::uint32_t index) -> std::shared_ptr<KernelObject> {
        return std::make_shared<ThreadObject>(std::move(region), lock, index, suspend_count);
      });
  return std::static_pointer_cast<ThreadObject>(object);
}

void mark_ended(Lock& lock, Slot& slot, DWORD exit_code) {
  if (!(slot.flags & kExitCodeFinal)) slot.exit_code = exit_code;
  slot.flags |= kSignaled | kExitCodeFinal;
  lock.changed();
}

// The calling thread's object, made on first need.
std::shared_ptr<ThreadObject> current_thread_object() {
  if (!current_thread.object) {
    current_thread.object = make_thread_object(identity::own_pid(), identity::own_start_time(), identity::own_tid(), 0);
  }
  return current_thread.object;
}

// The thread object behind a handle, the pseudo-handle included; null with ERROR_INVALID_HANDLE.
std::shared_ptr<ThreadObject> thread_object(HANDLE handle) {
  if (handle == GetCurrentThread()) return current_thread_object();
  auto object = lookup_handle_as<ThreadObject>(handle);
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

}  // namespace winplat::kernel

namespace kernel = winplat::kernel;

WINBASEAPI HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stack_size,
                                      LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                                      LPDWORD thread_id) {
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto object = kernel::make_thread_object(winplat::identity::own_pid(), winplat::identity::own_start_time(), 0,
                                           (flags & CREATE_SUSPENDED) ? 1 : 0);
  if (!object) return nullptr;
  auto* launch = new kernel::Launch{object, start, parameter, {}, winplat::cancellation::current()};
  std::future<pid_t> started = launch->started.get_future();

  pthread_attr_t thread_attributes;
  pthread_attr_init(&thread_attributes);
  pthread_attr_setdetachstate(&thread_attributes, PTHREAD_CREATE_DETACHED);
  if (const std::size_t bytes = kernel::stack_bytes(stack_size)) pthread_attr_setstacksize(&thread_attributes, bytes);
  pthread_t thread;
  const int rc = pthread_create(&thread, &thread_attributes, kernel::run, launch);
  pthread_attr_destroy(&thread_attributes);
  if (rc != 0) {
    delete launch;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  const pid_t tid = started.get();
  if (thread_id) *thread_id = static_cast<DWORD>(tid);
  return kernel::insert(std::move(object), kernel::inherit_flag(attributes));
}

WINBASEAPI void WINAPI ExitThread(DWORD exit_code) {
  // Ended here rather than by the thread-local destructor, which the C library never runs for the process's
  // first thread.
  kernel::current_thread.exit_code = exit_code;
  kernel::current_thread.end(exit_code);
  pthread_exit(nullptr);
}

WINBASEAPI BOOL WINAPI GetExitCodeThread(HANDLE thread, LPDWORD exit_code) {
  if (!exit_code) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto object = kernel::thread_object(thread);
  if (!object) return FALSE;
  kernel::Lock lock(object->region());
  const kernel::Slot& slot = lock.slot(object->index());
  *exit_code = (slot.flags & kernel::kSignaled) ? slot.exit_code : STILL_ACTIVE;
  return TRUE;
}

WINBASEAPI DWORD WINAPI ResumeThread(HANDLE thread) {
  if (thread == GetCurrentThread()) return 0;
  const auto object = kernel::thread_object(thread);
  return object ? object->resume() : static_cast<DWORD>(-1);
}

WINBASEAPI DWORD WINAPI GetCurrentThreadId(void) { return static_cast<DWORD>(winplat::identity::own_tid()); }

WINBASEAPI HANDLE WINAPI GetCurrentThread(void) { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2)); }

WINBASEAPI BOOL WINAPI SetThreadPriority(HANDLE thread, int priority) {
  if (!kernel::valid_priority(priority)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto object = kernel::thread_object(thread);
  if (!object) return FALSE;
  kernel::Lock lock(object->region());
  lock.slot(object->index()).priority = priority;
  return TRUE;
}

WINBASEAPI int WINAPI GetThreadPriority(HANDLE thread) {
  const auto object = kernel::thread_object(thread);
  if (!object) return THREAD_PRIORITY_ERROR_RETURN;
  kernel::Lock lock(object->region());
  return lock.slot(object->index()).priority;
}

WINBASEAPI BOOL WINAPI SwitchToThread(void) { return sched_yield() == 0; }
