#pragma once
// An association: one connection bound to one interface with NDR 2.0 and the fragment sizes both sides
// accepted, on which calls run one after another.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "rpc/connection.h"
#include "rpc/pdu.h"

namespace winplat::rpc {

class Association {
 public:
  // Connects and binds within the deadline; RPC_S_OK and the association, or the status the call raises.
  static RPC_STATUS open(const BindingTarget& target, const pdu::SyntaxId& interface_id,
                         const net::WaitDeadline& deadline, std::unique_ptr<Association>& association);

  // Sends the request's stub data and gathers the response's. A status other than RPC_S_OK that leaves the
  // connection in an unknown state (anything but a fault) makes `broken()` true.
  RPC_STATUS call(std::uint16_t opnum, std::span<const std::uint8_t> stub, WipedBytes& reply,
                  const net::WaitDeadline& deadline);

  const pdu::SyntaxId& interface_id() const { return interface_id_; }
  bool broken() const { return broken_; }

 private:
  Association(std::unique_ptr<Connection> connection, const pdu::SyntaxId& interface_id, const GUID& object);
  RPC_STATUS bind(const net::WaitDeadline& deadline);
  // Reads one whole PDU within the fragment size offered; a lost connection or the deadline answer `when_lost`.
  RPC_STATUS read_pdu(WipedBytes& pdu, const net::WaitDeadline& deadline, RPC_STATUS when_lost);
  RPC_STATUS fail(RPC_STATUS status);

  std::unique_ptr<Connection> connection_;
  pdu::SyntaxId interface_id_;
  GUID object_;
  std::uint16_t send_fragment_ = 0;
  std::uint32_t next_call_id_ = 1;
  bool broken_ = false;
};

// The largest fragment this runtime offers to send and to take.
inline constexpr std::uint16_t kOfferedFragment = 5840;
// Bounds of one response: what a server may make a client hold.
inline constexpr std::size_t kMaxReplyBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxReplyFragments = 1 << 16;

}  // namespace winplat::rpc
