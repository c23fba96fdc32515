#pragma once
// The platform's one allocator behind LocalAlloc, GlobalAlloc and HeapAlloc. It knows every live block,
// so a pointer that is not one of its blocks is told apart safely, without reading memory around it.

#include <cstddef>
#include <functional>
#include <optional>

namespace winplat::memory {

struct Block {
  std::size_t size = 0;
  bool moveable = false;  // LMEM_MOVEABLE/GMEM_MOVEABLE: carries a lock count
  unsigned locks = 0;
};

// A new block, zero-filled on request; null when memory runs out.
void* allocate(std::size_t size, bool zero, bool moveable);
// Frees a live block; false when `p` is none.
bool release(void* p);
// The record of a live block.
std::optional<Block> find(const void* p);
// Changes the record of a live block under the allocator's lock; false when `p` is none.
bool update(const void* p, const std::function<void(Block&)>& change);

enum class Resize { done, not_a_block, no_memory };
// Grows or shrinks a block; a block that cannot grow in place moves only when `may_move`.
// Growth is zero-filled on request. `p` receives the block's new address.
Resize resize(void*& p, std::size_t size, bool zero_growth, bool may_move);

}  // namespace winplat::memory
