#pragma once
// The library's ten locks. KmiInit gives one to each registry and counter, KmiExit takes them back; the
// semaphores themselves live as long as the process, so that a thread still at work on a record after
// KmiExit never meets a closed lock.

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

#include "jiv_mt_semaphore.h"

namespace kmi {

class LockPool {
 public:
  static constexpr int kSlots = 10;

  // A slot whose semaphore could not be created is never free.
  LockPool();
  // The first free slot, now taken; -1 when none is free.
  int Take();
  void Free(int slot);
  HANDLE handle(int slot) const { return locks_[slot] ? locks_[slot]->handle() : nullptr; }

 private:
  std::mutex lock_;
  std::array<std::unique_ptr<jiv_mt::NamedSemaphore>, kSlots> locks_;
  std::array<bool, kSlots> free_{};
};

// One registry's or counter's lock: the pool's semaphore of the slot it was last given.
class PoolLock {
 public:
  void Bind(HANDLE semaphore) { semaphore_ = semaphore; }
  void lock() { jiv_mt::WaitLock(semaphore_, false); }
  void unlock() { jiv_mt::ReleaseLock(semaphore_); }

 private:
  std::atomic<HANDLE> semaphore_ = nullptr;
};

}  // namespace kmi
