#pragma once
// Process objects in the kernel-object table: a process is signalled when it ends, with its exit code. The
// parent that started it collects the exit status; others watch whether it still runs.

#include <sys/types.h>

#include <memory>
#include <optional>

#include "base/named_object.h"

namespace winplat::kernel {

// A process object for a child about to be started, collected by this process; its subject is set once the
// child runs.
std::shared_ptr<KernelObject> make_child_process();
void set_subject(const KernelObject& process, pid_t pid, std::uint64_t start);
// The process object of a process id: the one in use or a new one for a running process of this machine
// root and user (or this process). Null with ERROR_INVALID_PARAMETER when there is no such process.
std::shared_ptr<KernelObject> open_process(pid_t pid);
// Records this process's exit code where others will read it and abandons its mutexes.
void record_own_exit(DWORD exit_code);

// A process as a process object names it: its id and start time (see process_identity.h).
struct ProcessSubject {
  pid_t pid;
  std::uint64_t start;
};
// The process a handle stands for (the pseudo-handle: this one), whether or not it still runs; nothing, with
// ERROR_INVALID_HANDLE, for a handle that is no process handle.
std::optional<ProcessSubject> process_subject(HANDLE process);

}  // namespace winplat::kernel
