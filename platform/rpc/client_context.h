#pragma once
// Client context handles: what the caller holds is a pointer to one of these, which carries the server's
// 20-byte wire form; a handle that is none of them is refused rather than read.

#include <cstdint>

#include "base/wintypes.h"

namespace winplat::rpc {

struct ContextWire {
  std::uint32_t attributes;
  GUID uuid;
};
static_assert(sizeof(ContextWire) == 20 && offsetof(ContextWire, uuid) == 4);

// The wire form of a live handle (null: the nil context); false when the handle is no context handle.
bool context_wire(void* handle, ContextWire& wire);
// What the server answered for a handle: a nil context closes it (the handle becomes null), another updates
// it or makes a new one.
void update_context(void*& handle, const ContextWire& wire);
// Forgets a live handle; false when it is none.
bool destroy_context(void* handle);

}  // namespace winplat::rpc
