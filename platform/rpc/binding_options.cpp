// RpcBindingSetOption and RpcBindingInqOption: the per-binding call bound.

#include <limits>

#include "rpc/binding_handle.h"

namespace rpc = winplat::rpc;

namespace {

// The binding whose call bound may be set or read, or the status that refuses it.
RPC_STATUS bound_binding(RPC_BINDING_HANDLE handle, unsigned long option,
                         std::shared_ptr<rpc::BindingHandle>& binding) {
  binding = rpc::find_binding(handle);
  if (!binding) return RPC_S_INVALID_BINDING;
  return option == RPC_C_OPT_CALL_TIMEOUT ? RPC_S_OK : RPC_S_CANNOT_SUPPORT;
}

}  // namespace

WINBASEAPI RPC_STATUS WINAPI RpcBindingSetOption(RPC_BINDING_HANDLE handle, unsigned long option,
                                                 ULONG_PTR option_value) {
  std::shared_ptr<rpc::BindingHandle> binding;
  if (const RPC_STATUS status = bound_binding(handle, option, binding); status != RPC_S_OK) return status;
  if (option_value > std::numeric_limits<std::uint32_t>::max()) return RPC_S_INVALID_ARG;
  // INFINITE means the runtime's own bound, as 0 does: no call here waits without end.
  binding->set_call_bound_ms(option_value == INFINITE ? 0 : static_cast<std::uint32_t>(option_value));
  return RPC_S_OK;
}

WINBASEAPI RPC_STATUS WINAPI RpcBindingInqOption(RPC_BINDING_HANDLE handle, unsigned long option,
                                                 ULONG_PTR* option_value) {
  if (!option_value) return RPC_S_INVALID_ARG;
  std::shared_ptr<rpc::BindingHandle> binding;
  if (const RPC_STATUS status = bound_binding(handle, option, binding); status != RPC_S_OK) return status;
  *option_value = binding->call_bound_ms();
  return RPC_S_OK;
}
