#include "rpc/binding_handle.h"

#include <map>

#include "rpc/rpc_seams.h"

namespace winplat::rpc {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<RPC_BINDING_HANDLE, std::shared_ptr<BindingHandle>> bindings;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

}  // namespace

std::uint32_t BindingHandle::call_bound_ms() const {
  const std::uint32_t bound = call_bound_ms_;
  return bound != 0 ? bound : seams::rpc_call_bound_ms();
}

RPC_STATUS BindingHandle::call(const pdu::SyntaxId& interface_id, std::uint16_t opnum,
                               std::span<const std::uint8_t> stub, WipedBytes& reply) {
  const std::lock_guard lock(calls_);
  const net::WaitDeadline deadline = call_deadline();
  if (association_ && (association_->broken() || !pdu::same_syntax(association_->interface_id(), interface_id)))
    association_.reset();
  if (!association_) {
    if (const RPC_STATUS status = Association::open(target_, interface_id, deadline, association_); status != RPC_S_OK)
      return status;
  }
  const RPC_STATUS status = association_->call(opnum, stub, reply, deadline);
  if (association_->broken()) association_.reset();
  return status;
}

RPC_BINDING_HANDLE register_binding(std::shared_ptr<BindingHandle> binding) {
  Registry& bindings = registry();
  const std::lock_guard lock(bindings.mutex);
  RPC_BINDING_HANDLE handle = binding.get();
  bindings.bindings.emplace(handle, std::move(binding));
  return handle;
}

std::shared_ptr<BindingHandle> find_binding(RPC_BINDING_HANDLE handle) {
  Registry& bindings = registry();
  const std::lock_guard lock(bindings.mutex);
  const auto found = bindings.bindings.find(handle);
  return found == bindings.bindings.end() ? nullptr : found->second;
}

std::shared_ptr<BindingHandle> unregister_binding(RPC_BINDING_HANDLE handle) {
  Registry& bindings = registry();
  const std::lock_guard lock(bindings.mutex);
  const auto found = bindings.bindings.find(handle);
  if (found == bindings.bindings.end()) return nullptr;
  std::shared_ptr<BindingHandle> binding = std::move(found->second);
  bindings.bindings.erase(found);
  return binding;
}

}  // namespace winplat::rpc
