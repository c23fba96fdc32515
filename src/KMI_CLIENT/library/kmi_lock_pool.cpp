/*
 * Creates ten single-count semaphores up front and hands out their slot numbers under a mutex; a
 * slot whose semaphore failed is never handed out.
 */
#include "kmi_lock_pool.h"

namespace kmi {

LockPool::LockPool() {
  for (int slot = 0; slot < kSlots; ++slot) {
    locks_[slot].reset(jiv_mt::CreateLockSemaphore(1));
    free_[slot] = locks_[slot] != nullptr;
  }
}

int LockPool::Take() {
  const std::lock_guard lock(lock_);
  for (int slot = 0; slot < kSlots; ++slot) {
    if (!free_[slot]) continue;
    free_[slot] = false;
    return slot;
  }
  return -1;
}

void LockPool::Free(int slot) {
  const std::lock_guard lock(lock_);
  free_[slot] = true;
}

}  // namespace kmi
