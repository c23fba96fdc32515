#pragma once
// A lock that every process loading the library shares (a numbered semaphore), over a lock of this process.
// The process's own lock keeps its data safe whatever another process does; the shared one is waited for a
// bounded time only, so that a process that died holding it delays its peers but never stops them.

#include <memory>
#include <mutex>

#include "jiv_mt_semaphore.h"

namespace kmi {

class SharedLock {
 public:
  explicit SharedLock(int number) : shared_(jiv_mt::CreateNumberedSemaphore(number, 1)) {}

  void lock() {
    own_.lock();
    holds_shared_ = shared_ && shared_->Wait(kSharedWaitMs) == 0;
  }
  void unlock() {
    if (holds_shared_) shared_->Release(1, nullptr);
    holds_shared_ = false;
    own_.unlock();
  }

 private:
  static constexpr DWORD kSharedWaitMs = 2000;

  std::mutex own_;
  std::unique_ptr<jiv_mt::NamedSemaphore> shared_;  // null when it could not be created
  bool holds_shared_ = false;                       // read and written under `own_`
};

}  // namespace kmi
