#pragma once
// A thread handle: its slot in the kernel-object table (signalled with the exit code when the thread ends)
// and the gate that holds a thread created suspended until ResumeThread.

#include <condition_variable>
#include <memory>
#include <mutex>

#include "base/named_object.h"

namespace winplat::kernel {

class ThreadObject : public KernelObject {
 public:
  ThreadObject(std::shared_ptr<Region> region, Lock& lock, std::uint32_t index, DWORD suspend_count)
      : KernelObject(std::move(region), lock, index), suspend_count_(suspend_count) {}

  // ResumeThread: answers the previous suspend count; the thread runs once it reaches 0.
  DWORD resume();
  // Holds the calling thread (the one this object stands for) while it is suspended.
  void wait_until_resumed();

 private:
  std::mutex mutex_;
  std::condition_variable resumed_;
  DWORD suspend_count_;
};

// Makes a thread object for a new slot: thread `tid` (0 until it is known) of process `pid`, this one or a
// child it started.
std::shared_ptr<ThreadObject> make_thread_object(pid_t pid, std::uint64_t start, pid_t tid, DWORD suspend_count);
// The calling thread's own object, made when first needed.
std::shared_ptr<ThreadObject> current_thread_object();
// Marks a thread (or process) slot as ended with its exit code, unless a final code was set before.
void mark_ended(Lock& lock, Slot& slot, DWORD exit_code);

}  // namespace winplat::kernel
