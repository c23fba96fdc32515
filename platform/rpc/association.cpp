#include "rpc/association.h"

#include <algorithm>
#include <cstring>

#include "net/network_seams.h"
#include "rpc/fault_status.h"

namespace winplat::rpc {
namespace {

RPC_STATUS status_of(Outcome outcome, RPC_STATUS when_lost) {
  switch (outcome) {
    case Outcome::done:
      return RPC_S_OK;
    case Outcome::unreachable:
      return RPC_S_SERVER_UNAVAILABLE;
    case Outcome::cancelled:
      return RPC_S_CALL_CANCELLED;
    case Outcome::lost:
    case Outcome::timed_out:
      break;
  }
  return when_lost;
}

}  // namespace

RPC_STATUS Association::open(const BindingTarget& target, const pdu::SyntaxId& interface_id,
                             const net::WaitDeadline& deadline, std::unique_ptr<Association>& association) {
  if (target.protocol == Protocol::tcp && target.port == 0) return RPC_S_NO_ENDPOINT_FOUND;
  if (target.protocol == Protocol::local && target.local_name.empty()) return RPC_S_NO_ENDPOINT_FOUND;
  // A connection attempt also keeps within the platform's bound for connecting.
  const net::WaitDeadline connect_bound(seams::network_bounds().connect_ms);
  std::unique_ptr<Connection> connection;
  const Outcome connected = Connection::open(
      target, connect_bound.remaining_ms() < deadline.remaining_ms() ? connect_bound : deadline, connection);
  if (connected != Outcome::done) return status_of(connected, RPC_S_SERVER_UNAVAILABLE);
  std::unique_ptr<Association> opened(new Association(std::move(connection), interface_id, target.object));
  if (const RPC_STATUS status = opened->bind(deadline); status != RPC_S_OK) return status;
  association = std::move(opened);
  return RPC_S_OK;
}

Association::Association(std::unique_ptr<Connection> connection, const pdu::SyntaxId& interface_id, const GUID& object)
    : connection_(std::move(connection)), interface_id_(interface_id), object_(object) {}

RPC_STATUS Association::fail(RPC_STATUS status) {
  broken_ = true;
  return status;
}

RPC_STATUS Association::read_pdu(WipedBytes& pdu, const net::WaitDeadline& deadline, RPC_STATUS when_lost) {
  pdu.resize(sizeof(pdu::CommonHeader));
  Outcome outcome = connection_->receive_exact(pdu, deadline);
  if (outcome != Outcome::done) return fail(status_of(outcome, when_lost));
  const auto header = pdu::read_header(std::span<const std::uint8_t, sizeof(pdu::CommonHeader)>(pdu.data(), pdu.size()),
                                       kOfferedFragment);
  if (!header) return fail(RPC_X_BAD_STUB_DATA);
  pdu.resize(header->fragment_length);
  outcome = connection_->receive_exact(std::span(pdu).subspan(sizeof(pdu::CommonHeader)), deadline);
  if (outcome != Outcome::done) return fail(status_of(outcome, when_lost));
  return RPC_S_OK;
}

RPC_STATUS Association::bind(const net::WaitDeadline& deadline) {
  const std::uint32_t call_id = next_call_id_++;
  const Outcome sent = connection_->send_all(pdu::bind(call_id, interface_id_, kOfferedFragment), deadline);
  if (sent != Outcome::done) return fail(status_of(sent, RPC_S_CALL_FAILED_DNE));
  WipedBytes answer_pdu;
  if (const RPC_STATUS status = read_pdu(answer_pdu, deadline, RPC_S_CALL_FAILED_DNE); status != RPC_S_OK)
    return status;
  const auto answer = pdu::read_bind_answer(answer_pdu, call_id);
  if (!answer) return fail(RPC_X_BAD_STUB_DATA);
  switch (answer->kind) {
    case pdu::BindAnswer::Kind::accepted:
      send_fragment_ = std::min(kOfferedFragment, answer->max_receive_fragment);
      return RPC_S_OK;
    case pdu::BindAnswer::Kind::busy:
      return fail(RPC_S_SERVER_TOO_BUSY);
    case pdu::BindAnswer::Kind::rejected:
    case pdu::BindAnswer::Kind::refused:
      break;
  }
  return fail(RPC_S_UNKNOWN_IF);
}

RPC_STATUS Association::call(std::uint16_t opnum, std::span<const std::uint8_t> stub, WipedBytes& reply,
                             const net::WaitDeadline& deadline) {
  if (broken_) return RPC_S_CALL_FAILED_DNE;
  const std::uint32_t call_id = next_call_id_++;
  for (const auto& fragment :
       pdu::request_fragments(call_id, opnum, pdu::is_nil(object_) ? nullptr : &object_, stub, send_fragment_)) {
    const Outcome sent = connection_->send_all(fragment, deadline);
    if (sent != Outcome::done) return fail(status_of(sent, RPC_S_CALL_FAILED_DNE));
  }
  reply.clear();
  WipedBytes pdu;
  for (std::size_t count = 0;; ++count) {
    if (count == kMaxReplyFragments) return fail(RPC_X_BAD_STUB_DATA);
    if (const RPC_STATUS status = read_pdu(pdu, deadline, RPC_S_CALL_FAILED); status != RPC_S_OK) return status;
    pdu::CommonHeader header;
    std::memcpy(&header, pdu.data(), sizeof header);
    if (header.type == pdu::kShutdown) return fail(RPC_S_CALL_FAILED);
    if (header.call_id != call_id) return fail(RPC_X_BAD_STUB_DATA);
    const auto fragment = pdu::read_response(pdu);
    if (!fragment) return fail(RPC_X_BAD_STUB_DATA);
    // A fault ends the call. The association stays good for the next one only when the fault came whole:
    // fragments still on the way would be read as the next call's reply.
    if (fragment->fault) {
      const RPC_STATUS status = status_of_fault(fragment->fault_status);
      return (header.flags & pdu::kLastFragment) ? status : fail(status);
    }
    const bool first = (header.flags & pdu::kFirstFragment) != 0;
    if (first != (count == 0)) return fail(RPC_X_BAD_STUB_DATA);
    if (reply.size() + fragment->stub.size() > kMaxReplyBytes) return fail(RPC_X_BAD_STUB_DATA);
    reply.insert(reply.end(), fragment->stub.begin(), fragment->stub.end());
    if (header.flags & pdu::kLastFragment) return RPC_S_OK;
  }
}

}  // namespace winplat::rpc
