#pragma once
// The connection-oriented PDUs a client sends and reads: bind, bind_ack, bind_nak, request, response and fault,
// little-endian with ASCII characters and IEEE floats. Readers check every length against the PDU that holds it.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/wintypes.h"
#include "rpc/wiped_bytes.h"

namespace winplat::rpc::pdu {

static_assert(std::endian::native == std::endian::little, "the PDUs are laid out little-endian");

enum Type : std::uint8_t {
  kRequest = 0,
  kResponse = 2,
  kFault = 3,
  kBind = 11,
  kBindAck = 12,
  kBindNak = 13,
  kShutdown = 17,
};

enum Flag : std::uint8_t {
  kFirstFragment = 0x01,
  kLastFragment = 0x02,
  kDidNotExecute = 0x20,
  kObjectUuid = 0x80,
};

// The fragment size every party must take; a peer offering less is broken.
inline constexpr std::uint16_t kMinimumFragment = 1432;

struct SyntaxId {
  GUID uuid;
  std::uint16_t major;
  std::uint16_t minor;
};
static_assert(sizeof(SyntaxId) == 20 && offsetof(SyntaxId, major) == 16 && offsetof(SyntaxId, minor) == 18);

bool same_syntax(const SyntaxId& a, const SyntaxId& b);
bool is_nil(const GUID& uuid);
// NDR 2.0, the one transfer syntax offered.
const SyntaxId& ndr_syntax();

struct CommonHeader {
  std::uint8_t version;
  std::uint8_t minor_version;
  std::uint8_t type;
  std::uint8_t flags;
  std::uint8_t data_representation[4];
  std::uint16_t fragment_length;
  std::uint16_t auth_length;
  std::uint32_t call_id;
};
static_assert(sizeof(CommonHeader) == 16 && offsetof(CommonHeader, type) == 2 && offsetof(CommonHeader, flags) == 3 &&
              offsetof(CommonHeader, data_representation) == 4 && offsetof(CommonHeader, fragment_length) == 8 &&
              offsetof(CommonHeader, auth_length) == 10 && offsetof(CommonHeader, call_id) == 12);

// A bind offering one presentation context (id 0): the interface with NDR 2.0.
struct BindPdu {
  CommonHeader header;
  std::uint16_t max_transmit_fragment;
  std::uint16_t max_receive_fragment;
  std::uint32_t association_group;
  std::uint8_t context_count;
  std::uint8_t reserved;
  std::uint16_t reserved2;
  std::uint16_t context_id;
  std::uint8_t transfer_syntax_count;
  std::uint8_t reserved3;
  SyntaxId abstract_syntax;
  SyntaxId transfer_syntax;
};
static_assert(sizeof(BindPdu) == 72 && offsetof(BindPdu, max_transmit_fragment) == 16 &&
              offsetof(BindPdu, max_receive_fragment) == 18 && offsetof(BindPdu, association_group) == 20 &&
              offsetof(BindPdu, context_count) == 24 && offsetof(BindPdu, context_id) == 28 &&
              offsetof(BindPdu, transfer_syntax_count) == 30 && offsetof(BindPdu, abstract_syntax) == 32 &&
              offsetof(BindPdu, transfer_syntax) == 52);

struct RequestHeader {
  CommonHeader header;
  std::uint32_t allocation_hint;
  std::uint16_t context_id;
  std::uint16_t opnum;
};
static_assert(sizeof(RequestHeader) == 24 && offsetof(RequestHeader, allocation_hint) == 16 &&
              offsetof(RequestHeader, context_id) == 20 && offsetof(RequestHeader, opnum) == 22);

// The head of a response, and of a fault, whose status follows it.
struct ResponseHeader {
  CommonHeader header;
  std::uint32_t allocation_hint;
  std::uint16_t context_id;
  std::uint8_t cancel_count;
  std::uint8_t reserved;
};
static_assert(sizeof(ResponseHeader) == 24 && offsetof(ResponseHeader, allocation_hint) == 16 &&
              offsetof(ResponseHeader, context_id) == 20 && offsetof(ResponseHeader, cancel_count) == 22);
inline constexpr std::size_t kFaultStatusOffset = 24;

// ---- Writing -------------------------------------------------------------------------------------
WipedBytes bind(std::uint32_t call_id, const SyntaxId& interface_id, std::uint16_t max_fragment);
// The request's fragments, each at most `max_fragment` bytes; an object UUID rides in every one when given.
std::vector<WipedBytes> request_fragments(std::uint32_t call_id, std::uint16_t opnum, const GUID* object,
                                          std::span<const std::uint8_t> stub, std::uint16_t max_fragment);

// ---- Reading -------------------------------------------------------------------------------------
// The common header of a received PDU, when it is one this runtime reads: version 5.0 or 5.1, little-endian
// integers, ASCII characters, IEEE floats, no authentication, and a fragment length between the header's own
// size and `max_fragment`.
std::optional<CommonHeader> read_header(std::span<const std::uint8_t, sizeof(CommonHeader)> bytes,
                                        std::uint16_t max_fragment);

struct BindAnswer {
  enum class Kind { accepted, rejected, refused, busy } kind = Kind::refused;
  std::uint16_t max_transmit_fragment = 0;  // what the server sends at most
  std::uint16_t max_receive_fragment = 0;   // what the server takes at most
};
// A bind_ack or bind_nak to a bind with `call_id`, read whole; nothing when it is malformed or inconsistent.
std::optional<BindAnswer> read_bind_answer(std::span<const std::uint8_t> pdu, std::uint32_t call_id);

struct ResponseFragment {
  bool fault = false;
  std::uint32_t fault_status = 0;
  std::span<const std::uint8_t> stub;  // inside the PDU read
};
// A response or fault fragment for context 0; nothing when it is malformed.
std::optional<ResponseFragment> read_response(std::span<const std::uint8_t> pdu);

}  // namespace winplat::rpc::pdu
