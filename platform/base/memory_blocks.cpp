#include "base/memory_blocks.h"

#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace winplat::memory {
namespace {

// Blocks are keyed by their complemented address: the table then holds no pointer to them, so a block that
// its owner forgets is still reported by the leak checker.
using Key = std::uintptr_t;
Key key_of(const void* p) { return ~reinterpret_cast<Key>(p); }

struct Registry {
  std::mutex mutex;
  std::unordered_map<Key, Block> blocks;
};

Registry& registry() {
  static Registry* instance = new Registry;  // blocks may still be freed while statics are destroyed
  return *instance;
}

}  // namespace

void* allocate(std::size_t size, bool zero, bool moveable) {
  void* p = zero ? std::calloc(1, size ? size : 1) : std::malloc(size ? size : 1);
  if (!p) return nullptr;
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.blocks[key_of(p)] = Block{size, moveable, 0};
  return p;
}

bool release(void* p) {
  {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (!r.blocks.erase(key_of(p))) return false;
  }
  std::free(p);
  return true;
}

std::optional<Block> find(const void* p) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  const auto it = r.blocks.find(key_of(p));
  if (it == r.blocks.end()) return std::nullopt;
  return it->second;
}

bool update(const void* p, const std::function<void(Block&)>& change) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  const auto it = r.blocks.find(key_of(p));
  if (it == r.blocks.end()) return false;
  change(it->second);
  return true;
}

Resize resize(void*& p, std::size_t size, bool zero_growth, bool may_move) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  const auto it = r.blocks.find(key_of(p));
  if (it == r.blocks.end()) return Resize::not_a_block;
  Block block = it->second;
  const std::size_t old_size = block.size;
  void* moved = p;
  if (size > malloc_usable_size(p)) {
    if (!may_move) return Resize::no_memory;
    moved = std::realloc(p, size);
    if (!moved) return Resize::no_memory;
    r.blocks.erase(it);
  }
  if (zero_growth && size > old_size) std::memset(static_cast<char*>(moved) + old_size, 0, size - old_size);
  block.size = size;
  r.blocks[key_of(moved)] = block;
  p = moved;
  return Resize::done;
}

}  // namespace winplat::memory
