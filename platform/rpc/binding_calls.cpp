// RpcStringBindingComposeW, RpcBindingFromStringBindingW and RpcBindingFree, and the calls the stubs make.

#include <algorithm>

#include "base/memory_blocks.h"
#include "base/winplat.h"
#include "rpc/binding_handle.h"
#include "rpc/procedure_call.h"

namespace rpc = winplat::rpc;

namespace {

std::u16string text_of(RPC_WSTR text) {
  return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}

}  // namespace

WINBASEAPI RPC_STATUS WINAPI RpcStringBindingComposeW(RPC_WSTR object_uuid, RPC_WSTR protocol_sequence,
                                                      RPC_WSTR network_address, RPC_WSTR endpoint, RPC_WSTR options,
                                                      RPC_WSTR* string_binding) {
  if (!string_binding) return ERROR_INVALID_PARAMETER;
  const std::u16string text =
      rpc::compose_string_binding({text_of(object_uuid), text_of(protocol_sequence), text_of(network_address),
                                   text_of(endpoint), text_of(options)});
  auto* out = static_cast<char16_t*>(winplat::memory::allocate((text.size() + 1) * sizeof(char16_t), false, false));
  if (!out) return RPC_S_OUT_OF_MEMORY;
  std::copy(text.c_str(), text.c_str() + text.size() + 1, out);
  *string_binding = reinterpret_cast<RPC_WSTR>(out);
  return RPC_S_OK;
}

WINBASEAPI RPC_STATUS WINAPI RpcBindingFromStringBindingW(RPC_WSTR string_binding, RPC_BINDING_HANDLE* binding) {
  if (!binding) return ERROR_INVALID_PARAMETER;
  *binding = nullptr;
  if (!string_binding) return RPC_S_INVALID_STRING_BINDING;
  const auto parts = rpc::parse_string_binding(text_of(string_binding));
  if (!parts) return RPC_S_INVALID_STRING_BINDING;
  rpc::BindingTarget target;
  if (const RPC_STATUS status = rpc::target_of(*parts, target); status != RPC_S_OK) return status;
  *binding = rpc::register_binding(std::make_shared<rpc::BindingHandle>(std::move(target)));
  return RPC_S_OK;
}

WINBASEAPI RPC_STATUS WINAPI RpcBindingFree(RPC_BINDING_HANDLE* binding) {
  if (!binding || !rpc::unregister_binding(*binding)) return RPC_S_INVALID_BINDING;
  *binding = nullptr;
  return RPC_S_OK;
}

namespace winplat::rpc {

RPC_STATUS call_procedure(RPC_BINDING_HANDLE binding, const pdu::SyntaxId& interface_id, std::uint16_t opnum,
                          std::span<const std::uint8_t> request, WipedBytes& reply) {
  const std::shared_ptr<BindingHandle> found = find_binding(binding);
  if (!found) return RPC_S_INVALID_BINDING;
  return found->call(interface_id, opnum, request, reply);
}

}  // namespace winplat::rpc
