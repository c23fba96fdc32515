#pragma once
// Test seam of the process heap: a heap that cannot give blocks from a size on, as when memory runs short for a
// large copy. Product code never calls it.

#include <cstddef>

#include "base/winapi.h"

namespace winplat::memory {

// From now on HeapAlloc fails for every block of `bytes` or more, until called again; 0 never fails (the
// default).
WINPLAT_VISIBLE void fail_heap_blocks_from(std::size_t bytes);

}  // namespace winplat::memory
