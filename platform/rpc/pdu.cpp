/*
 * Builds and reads the connection-oriented PDUs this client uses: a one-context bind, fragmented
 * requests, and the headers, bind answers and responses a server sends. Records are copied with
 * memcpy exactly as they lie in memory, and the data representation sent declares little-endian
 * integers. Each reader checks the length before every read_at and answers nullopt for anything
 * malformed, leaving the status to its caller.
 */
#include "rpc/pdu.h"

#include <algorithm>
#include <cstring>

namespace winplat::rpc::pdu {
namespace {

constexpr std::uint8_t kVersion = 5;
// Integers little-endian, characters ASCII (first byte 0x10), floats IEEE (second byte 0).
constexpr std::uint8_t kDataRepresentation[4] = {0x10, 0, 0, 0};

// The fragment length is narrowed to 16 bits; callers keep lengths within the fragment size they
// negotiate.
CommonHeader header_for(Type type, std::uint8_t flags, std::size_t length, std::uint32_t call_id) {
  CommonHeader header{};
  header.version = kVersion;
  header.type = type;
  header.flags = flags;
  std::memcpy(header.data_representation, kDataRepresentation, sizeof kDataRepresentation);
  header.fragment_length = static_cast<std::uint16_t>(length);
  header.call_id = call_id;
  return header;
}

template <typename Record>
void append(WipedBytes& out, const Record& record) {
  const std::size_t at = out.size();
  out.resize(at + sizeof record);
  std::memcpy(out.data() + at, &record, sizeof record);
}

// No bounds check here; every caller checks the PDU size first.
template <typename Record>
Record read_at(std::span<const std::uint8_t> pdu, std::size_t offset) {
  Record record;
  std::memcpy(&record, pdu.data() + offset, sizeof record);
  return record;
}

}  // namespace

// The comparison covers the UUID and both version fields.
bool same_syntax(const SyntaxId& a, const SyntaxId& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool is_nil(const GUID& uuid) {
  const GUID nil{};
  return std::memcmp(&uuid, &nil, sizeof uuid) == 0;
}

// The bind offers this as its only transfer syntax, and read_bind_answer requires an accepted
// result to name it.
const SyntaxId& ndr_syntax() {
  static const SyntaxId syntax{{0x8a885d04, 0x1ceb, 0x11c9, {0x9f, 0xe8, 0x08, 0x00, 0x2b, 0x10, 0x48, 0x60}}, 2, 0};
  return syntax;
}

// One presentation context with one transfer syntax, offering the same fragment size in both
// directions.
WipedBytes bind(std::uint32_t call_id, const SyntaxId& interface_id, std::uint16_t max_fragment) {
  BindPdu bind{};
  bind.header = header_for(kBind, kFirstFragment | kLastFragment, sizeof bind, call_id);
  bind.max_transmit_fragment = max_fragment;
  bind.max_receive_fragment = max_fragment;
  bind.context_count = 1;
  bind.transfer_syntax_count = 1;
  bind.abstract_syntax = interface_id;
  bind.transfer_syntax = ndr_syntax();
  WipedBytes out;
  append(out, bind);
  return out;
}

std::vector<WipedBytes> request_fragments(std::uint32_t call_id, std::uint16_t opnum, const GUID* object,
                                          std::span<const std::uint8_t> stub, std::uint16_t max_fragment) {
  const std::size_t head = sizeof(RequestHeader) + (object ? sizeof(GUID) : 0);
  // Fragments carry stub data in multiples of eight, so every fragment keeps the data's alignment.
  const std::size_t per_fragment = (max_fragment - head) & ~std::size_t{7};
  std::vector<WipedBytes> fragments;
  std::size_t offset = 0;
  // A do-loop, so an empty stub still goes out as one fragment flagged both first and last.
  do {
    const std::size_t size = std::min(per_fragment, stub.size() - offset);
    std::uint8_t flags = 0;
    if (offset == 0) flags |= kFirstFragment;
    if (offset + size == stub.size()) flags |= kLastFragment;
    if (object) flags |= kObjectUuid;
    RequestHeader request{};
    request.header = header_for(kRequest, flags, head + size, call_id);
    // The hint is the stub data still to come, counting from this fragment.
    request.allocation_hint = static_cast<std::uint32_t>(stub.size() - offset);
    request.opnum = opnum;
    WipedBytes& fragment = fragments.emplace_back();
    fragment.reserve(head + size);
    append(fragment, request);
    if (object) append(fragment, *object);
    fragment.insert(fragment.end(), stub.begin() + static_cast<std::ptrdiff_t>(offset),
                    stub.begin() + static_cast<std::ptrdiff_t>(offset + size));
    offset += size;
  } while (offset < stub.size());
  return fragments;
}

std::optional<CommonHeader> read_header(std::span<const std::uint8_t, sizeof(CommonHeader)> bytes,
                                        std::uint16_t max_fragment) {
  CommonHeader header;
  std::memcpy(&header, bytes.data(), sizeof header);
  // Minor versions 0 and 1 are accepted.
  if (header.version != kVersion || header.minor_version > 1) return std::nullopt;
  // The character byte must match exactly and floats must be IEEE; the last two bytes are not
  // checked.
  if (header.data_representation[0] != kDataRepresentation[0] || header.data_representation[1] != 0)
    return std::nullopt;
  // Any authentication trailer is refused.
  if (header.auth_length != 0) return std::nullopt;
  // A fragment must hold at least its own header and fit the negotiated size.
  if (header.fragment_length < sizeof header || header.fragment_length > max_fragment) return std::nullopt;
  return header;
}

std::optional<BindAnswer> read_bind_answer(std::span<const std::uint8_t> pdu, std::uint32_t call_id) {
  if (pdu.size() < sizeof(CommonHeader)) return std::nullopt;
  const auto header = read_at<CommonHeader>(pdu, 0);
  // An answer to another call is refused.
  if (header.call_id != call_id) return std::nullopt;
  BindAnswer answer;
  if (header.type == kBindNak) {
    if (pdu.size() < sizeof header + 2) return std::nullopt;
    // Temporary congestion and a local limit exceeded: the server is busy, not unwilling.
    const auto reason = read_at<std::uint16_t>(pdu, sizeof header);
    answer.kind = reason == 1 || reason == 2 ? BindAnswer::Kind::busy : BindAnswer::Kind::refused;
    return answer;
  }
  if (header.type != kBindAck) return std::nullopt;
  // Fragment sizes, association group and the secondary address's length.
  std::size_t offset = sizeof header;
  // Ten bytes: two 16-bit fragment sizes, a 32-bit association group and the 16-bit length of the
  // secondary address.
  if (pdu.size() < offset + 10) return std::nullopt;
  answer.max_transmit_fragment = read_at<std::uint16_t>(pdu, offset);
  answer.max_receive_fragment = read_at<std::uint16_t>(pdu, offset + 2);
  const auto address_length = read_at<std::uint16_t>(pdu, offset + 8);
  offset += 10 + address_length;
  // The secondary address is skipped and the offset rounded to four, so an offset of 31 becomes
  // 32.
  offset = (offset + 3) & ~std::size_t{3};
  // The result list: its count, then 24 bytes per result.
  if (pdu.size() < offset + 4) return std::nullopt;
  // The result count is one byte followed by three bytes of padding.
  const std::uint8_t results = pdu[offset];
  offset += 4;
  // Each result is 24 bytes: 16-bit result, 16-bit reason and a 20-byte transfer syntax. Only the
  // first result is read.
  if (results < 1 || pdu.size() < offset + std::size_t{results} * 24) return std::nullopt;
  if (answer.max_transmit_fragment < kMinimumFragment || answer.max_receive_fragment < kMinimumFragment)
    return std::nullopt;
  const auto result = read_at<std::uint16_t>(pdu, offset);
  if (result != 0) {
    answer.kind = BindAnswer::Kind::rejected;
    return answer;
  }
  // An accepted result must name the NDR transfer syntax that was offered.
  if (!same_syntax(read_at<SyntaxId>(pdu, offset + 4), ndr_syntax())) return std::nullopt;
  answer.kind = BindAnswer::Kind::accepted;
  return answer;
}

std::optional<ResponseFragment> read_response(std::span<const std::uint8_t> pdu) {
  if (pdu.size() < sizeof(ResponseHeader)) return std::nullopt;
  const auto response = read_at<ResponseHeader>(pdu, 0);
  // Only presentation context 0 is ever bound.
  if (response.context_id != 0) return std::nullopt;
  ResponseFragment fragment;
  if (response.header.type == kFault) {
    if (pdu.size() < kFaultStatusOffset + 4) return std::nullopt;
    fragment.fault = true;
    fragment.fault_status = read_at<std::uint32_t>(pdu, kFaultStatusOffset);
    return fragment;
  }
  if (response.header.type != kResponse) return std::nullopt;
  // The stub is a view of the caller's bytes after the response header, not a copy.
  fragment.stub = pdu.subspan(sizeof response);
  return fragment;
}

}  // namespace winplat::rpc::pdu
