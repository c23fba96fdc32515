/*
 * Counts the blocks the kit allocator has live and can make allocation fail for tests. Operator
 * new asks allocation_allowed, which spends one step of a shared countdown, before calling malloc,
 * and operator delete undoes the count.
 */
#include "cad/ht_object.h"

#include <atomic>
#include <cstdlib>

#include "cad/object_seams.h"

namespace {
std::atomic<std::size_t> live_blocks{0};
std::atomic<long> blocks_before_failure{-1};

// A negative countdown never fails, and 0 fails every call. Otherwise compare-exchange takes one
// off, retrying with the reloaded value when another thread got there first; a countdown of 2 lets
// exactly two calls through.
bool allocation_allowed() {
  long left = blocks_before_failure.load();
  while (left >= 0) {
    if (left == 0) return false;
    if (blocks_before_failure.compare_exchange_weak(left, left - 1)) return true;
  }
  return true;
}
}  // namespace

HT_Object::~HT_Object() = default;

void* HT_Object::operator new(std::size_t size) noexcept {
  if (!allocation_allowed()) return nullptr;
  void* block = std::malloc(size);
  if (block) ++live_blocks;
  return block;
}

void HT_Object::operator delete(void* block) noexcept {
  if (!block) return;
  --live_blocks;
  std::free(block);
}

namespace winplat::cad {

std::size_t live_kit_objects() { return live_blocks.load(); }

void fail_kit_allocations_after(long blocks) { blocks_before_failure.store(blocks < 0 ? -1 : blocks); }

}  // namespace winplat::cad
