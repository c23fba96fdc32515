/*
 * Keeps the registry of live client context handles. Each handle given to a caller is a heap
 * ContextWire whose address sits in one set, guarded by one mutex. A pointer is dereferenced only
 * after it is found in that set. update_context creates, overwrites or deletes entries from server
 * answers, and destroy_context drops them.
 */
#include "rpc/client_context.h"

#include <memory>
#include <mutex>
#include <set>

#include "rpc/pdu.h"
#include "rpc/rpcndr.h"

namespace winplat::rpc {
namespace {

struct Contexts {
  std::mutex mutex;
  std::set<ContextWire*> live;
};

Contexts& contexts() {
  static Contexts instance;
  return instance;
}

}  // namespace

bool context_wire(void* handle, ContextWire& wire) {
  if (!handle) {
    wire = ContextWire{};
    return true;
  }
  Contexts& all = contexts();
  const std::lock_guard lock(all.mutex);
  const auto found = all.live.find(static_cast<ContextWire*>(handle));
  if (found == all.live.end()) return false;
  // The wire is copied out while the lock is held, so a concurrent destroy cannot free it
  // mid-read.
  wire = **found;
  return true;
}

void update_context(void*& handle, const ContextWire& wire) {
  Contexts& all = contexts();
  const std::lock_guard lock(all.mutex);
  auto* held = static_cast<ContextWire*>(handle);
  const bool live = held && all.live.count(held) != 0;
  if (pdu::is_nil(wire.uuid)) {
    if (live) {
      all.live.erase(held);
      delete held;
    }
    handle = nullptr;
    return;
  }
  if (live) {
    *held = wire;
    return;
  }
  // `made` owns the new wire until the set holds it, so an insert that throws frees it.
  auto made = std::make_unique<ContextWire>(wire);
  all.live.insert(made.get());
  handle = made.release();
}

bool destroy_context(void* handle) {
  Contexts& all = contexts();
  const std::lock_guard lock(all.mutex);
  auto* held = static_cast<ContextWire*>(handle);
  if (!held || all.live.erase(held) == 0) return false;
  delete held;
  return true;
}

}  // namespace winplat::rpc

WINBASEAPI void WINAPI RpcSsDestroyClientContext(void** context_handle) {
  if (!context_handle || !winplat::rpc::destroy_context(*context_handle)) RpcRaiseException(RPC_X_SS_CONTEXT_MISMATCH);
  *context_handle = nullptr;
}
