#pragma once
// What a binding handle stands for: its target and the association its calls share, opened at the first call.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "rpc/association.h"

namespace winplat::rpc {

class BindingHandle {
 public:
  explicit BindingHandle(BindingTarget target) : target_(std::move(target)) {}

  const BindingTarget& target() const { return target_; }

  // How long each call on this binding may take: the bound set on it, else the machine root's.
  std::uint32_t call_bound_ms() const;
  // 0 gives the binding the machine root's bound again.
  void set_call_bound_ms(std::uint32_t bound_ms) { call_bound_ms_ = bound_ms; }
  // A deadline for one call: the binding's bound from now.
  net::WaitDeadline call_deadline() const { return net::WaitDeadline(call_bound_ms()); }

  // One call on the binding's association (after the calls before it), opened or re-opened for the interface
  // when it has none for it; the call's bound runs from here.
  RPC_STATUS call(const pdu::SyntaxId& interface_id, std::uint16_t opnum, std::span<const std::uint8_t> stub,
                  WipedBytes& reply);

 private:
  const BindingTarget target_;
  std::mutex calls_;
  std::unique_ptr<Association> association_;
  std::atomic<std::uint32_t> call_bound_ms_ = 0;
};

RPC_BINDING_HANDLE register_binding(std::shared_ptr<BindingHandle> binding);
// Null for a handle that is not (or no longer) a binding.
std::shared_ptr<BindingHandle> find_binding(RPC_BINDING_HANDLE handle);
std::shared_ptr<BindingHandle> unregister_binding(RPC_BINDING_HANDLE handle);

}  // namespace winplat::rpc
