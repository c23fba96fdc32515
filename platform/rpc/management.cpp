// RpcMgmtIsServerListening: the management interface's is-server-listening operation, which every server of
// the standard offers, on a short association of its own.

#include <cstring>

#include "rpc/binding_handle.h"

namespace rpc = winplat::rpc;

namespace {

const rpc::pdu::SyntaxId& management_interface() {
  static const rpc::pdu::SyntaxId id{
      {0xafa8bd80, 0x7d8a, 0x11c9, {0xbe, 0xf4, 0x08, 0x00, 0x2b, 0x10, 0x29, 0x89}}, 1, 0};
  return id;
}

constexpr std::uint16_t kIsServerListening = 2;

}  // namespace

WINBASEAPI RPC_STATUS WINAPI RpcMgmtIsServerListening(RPC_BINDING_HANDLE binding) {
  const std::shared_ptr<rpc::BindingHandle> found = rpc::find_binding(binding);
  if (!found) return RPC_S_INVALID_BINDING;
  const winplat::net::WaitDeadline deadline = found->call_deadline();
  std::unique_ptr<rpc::Association> association;
  if (rpc::Association::open(found->target(), management_interface(), deadline, association) != RPC_S_OK)
    return RPC_S_NOT_LISTENING;
  rpc::WipedBytes reply;
  if (association->call(kIsServerListening, {}, reply, deadline) != RPC_S_OK || reply.size() != 8)
    return RPC_S_NOT_LISTENING;
  // The out status, then the boolean result.
  std::uint32_t status = 0;
  std::uint32_t listening = 0;
  std::memcpy(&status, reply.data(), 4);
  std::memcpy(&listening, reply.data() + 4, 4);
  return status == 0 && listening != 0 ? RPC_S_OK : RPC_S_NOT_LISTENING;
}
