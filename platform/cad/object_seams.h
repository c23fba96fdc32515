#pragma once
// Test seams of the kit's allocator: how many kit objects live, and an allocator that runs out of memory
// after a number of further blocks. Product code never calls these.

#include <cstddef>

#include "base/winapi.h"

namespace winplat::cad {

// Blocks of the kit's allocator not yet freed.
WINPLAT_VISIBLE std::size_t live_kit_objects();
// The next `blocks` allocations succeed and every one after fails, until called again; a negative count
// never fails (the default).
WINPLAT_VISIBLE void fail_kit_allocations_after(long blocks);

}  // namespace winplat::cad
