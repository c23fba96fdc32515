// A corpus of malformed and inconsistent answers, sent by the peer as they stand: each raises
// RPC_X_BAD_STUB_DATA, never crashes, and the binding works again afterwards.

#include <gtest/gtest.h>

#include <functional>

#include "rpc_peer_fixture.h"

namespace winplat::rpc_tests {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low width bytes of value little-endian from offset, so put(p, 8, 0x1234, 2) stores
// 0x34 then 0x12; offset + width must lie within pdu, as operator[] checks nothing.
void put(Bytes& pdu, std::size_t offset, std::uint32_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) pdu[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A well-formed PDU head: version 5.0, little-endian ASCII IEEE, its length, no authentication.
Bytes head(std::uint8_t type, std::uint8_t flags, std::size_t length, std::uint32_t call_id) {
  // Zero-filled, so each field not set below, such as the minor version, the remaining
  // representation bytes and the authentication length, starts at 0.
  Bytes pdu(length);
  pdu[0] = 5;
  pdu[2] = type;
  pdu[3] = flags;
  pdu[4] = 0x10;
  put(pdu, 8, static_cast<std::uint32_t>(length), 2);
  put(pdu, 12, call_id, 4);
  return pdu;
}

// The first call of a fresh binding is call 2: the bind was call 1.
constexpr std::uint32_t kFirstCall = 2;

Bytes response(const Bytes& stub, std::uint8_t flags = pdu::kFirstFragment | pdu::kLastFragment) {
  // Offset 16 gets the stub size, and the context at 20 stays 0, which the "another context" case
  // changes to 1.
  Bytes pdu = head(pdu::kResponse, flags, 24 + stub.size(), kFirstCall);
  put(pdu, 16, static_cast<std::uint32_t>(stub.size()), 4);
  std::copy(stub.begin(), stub.end(), pdu.begin() + 24);
  return pdu;
}

// A bind_ack accepting NDR 2.0: sizes, group and an empty secondary address to 26, padding to 28, the
// result count at 28 and the one result at 32.
Bytes bind_ack(std::uint16_t max_transmit = 5840, std::uint16_t max_receive = 5840) {
  // 32 bytes of head and fields plus one 24-byte result: 2 bytes of result, 2 of reason and the
  // 20-byte syntax, which is why the syntax goes to 36 and "rejected" writes its result at 32.
  Bytes pdu = head(pdu::kBindAck, 3, 32 + 24, 1);
  put(pdu, 16, max_transmit, 2);
  put(pdu, 18, max_receive, 2);
  pdu[28] = 1;  // one result, accepted
  // NDR 2.0: 8a885d04-1ceb-11c9-9fe8-08002b104860, version 2.0.
  const Bytes ndr = {0x04, 0x5d, 0x88, 0x8a, 0xeb, 0x1c, 0xc9, 0x11, 0x9f, 0xe8,
                     0x08, 0x00, 0x2b, 0x10, 0x48, 0x60, 0x02, 0x00, 0x00, 0x00};
  std::copy(ndr.begin(), ndr.end(), pdu.begin() + 32 + 4);
  return pdu;
}

// Two lowercase digits per byte, high half first, so {0x0F, 0xA0} becomes "0fa0"; bind answers
// reach the peer in this form.
std::string hex(const Bytes& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : bytes) {
    text += digits[byte >> 4];
    text += digits[byte & 15];
  }
  return text;
}

// first is taken by value, so the caller's PDU is left as it was.
Bytes joined(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

class MalformedResponses : public winplat::testing::MachineRootTest {};

TEST_F(MalformedResponses, EachAnswersBadStubDataAndTheBindingRecovers) {
  const Bytes stub = words({1, 2, 3, 4});
  struct Case {
    const char* name;
    Bytes answer;
  };
  // The PDU is taken by value, changed and returned, so each case alters its own copy of a
  // well-formed answer.
  const auto changed = [&](std::function<void(Bytes&)> change, Bytes pdu) {
    change(pdu);
    return pdu;
  };
  // Each case breaks one thing: "length below the response head" stops 4 bytes short of the
  // 24-byte response head, and "fault without its status" stops at 26, two bytes into the status
  // word that starts at 24.
  const Case cases[] = {
      {"big-endian integers", changed([](Bytes& p) { p[4] = 0x00; }, response(stub))},
      {"EBCDIC characters", changed([](Bytes& p) { p[4] = 0x11; }, response(stub))},
      {"VAX floats", changed([](Bytes& p) { p[5] = 1; }, response(stub))},
      {"version 4", changed([](Bytes& p) { p[0] = 4; }, response(stub))},
      {"minor version 2", changed([](Bytes& p) { p[1] = 2; }, response(stub))},
      {"length below the common head", changed([](Bytes& p) { put(p, 8, 8, 2); }, response(stub))},
      {"length below the response head", head(pdu::kResponse, 3, 20, kFirstCall)},
      {"length above the fragment size", changed([](Bytes& p) { put(p, 8, 5841, 2); }, response(stub))},
      {"authentication data", changed([](Bytes& p) { put(p, 10, 8, 2); }, response(stub))},
      {"another call", changed([](Bytes& p) { put(p, 12, 9, 4); }, response(stub))},
      {"another context", changed([](Bytes& p) { put(p, 20, 1, 2); }, response(stub))},
      {"first fragment not marked first", response(stub, pdu::kLastFragment)},
      {"second fragment marked first", joined(response(stub, pdu::kFirstFragment), response(stub))},
      {"a bind_ack for a response", changed([](Bytes& p) { put(p, 12, kFirstCall, 4); }, bind_ack())},
      {"a request for a response", changed([](Bytes& p) { p[2] = pdu::kRequest; }, response(stub))},
      {"fault without its status", head(pdu::kFault, 3, 26, kFirstCall)},
  };
  RpcPeer peer{Scenario()};
  ASSERT_EQ(peer.failure(), "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh Binding per case, so its first call carries kFirstCall, the id the corpus writes.
    Binding binding(kPeerBinding);
    Bytes reply;
    EXPECT_EQ(binding.call(kRaw, c.answer, reply), RPC_X_BAD_STUB_DATA);
    // The same binding, not a new one, must echo next.
    EXPECT_EQ(binding.call(kEcho, stub, reply), RPC_S_OK);
    EXPECT_TRUE(reply == stub);
  }
  // The corpus changes a response that is read well as it stands.
  Binding binding(kPeerBinding);
  Bytes reply;
  EXPECT_EQ(binding.call(kRaw, response(stub), reply), RPC_S_OK);
  EXPECT_TRUE(reply == stub);
}

TEST_F(MalformedResponses, BindAnswersAreCheckedBeforeUse) {
  struct Case {
    const char* name;
    Bytes answer;
    RPC_STATUS expected;
  };
  const auto changed = [](std::function<void(Bytes&)> change, Bytes pdu) {
    change(pdu);
    return pdu;
  };
  // The nak's reason is read from offset 16, left 0 here; a 17-byte nak cuts it short, and reasons
  // 1 and 2 are both expected to mean congestion.
  Bytes nak = head(pdu::kBindNak, 3, 19, 1);
  // 1432 is accepted as the smallest fragment size and 1000 is refused; "results past the end"
  // claims two results where one fits, and "accepted with another syntax" flips a bit of the
  // syntax's first byte.
  const Case cases[] = {
      {"well-formed", bind_ack(), RPC_S_OK},
      {"the smallest fragments", bind_ack(1432, 1432), RPC_S_OK},
      {"fragments below the smallest", bind_ack(5840, 1000), RPC_X_BAD_STUB_DATA},
      {"secondary address past the end", changed([](Bytes& p) { put(p, 24, 4000, 2); }, bind_ack()),
       RPC_X_BAD_STUB_DATA},
      {"no results", changed([](Bytes& p) { p[28] = 0; }, bind_ack()), RPC_X_BAD_STUB_DATA},
      {"results past the end", changed([](Bytes& p) { p[28] = 2; }, bind_ack()), RPC_X_BAD_STUB_DATA},
      {"accepted with another syntax", changed([](Bytes& p) { p[36] ^= 1; }, bind_ack()), RPC_X_BAD_STUB_DATA},
      {"rejected", changed([](Bytes& p) { p[32] = 2; }, bind_ack()), RPC_S_UNKNOWN_IF},
      {"another call", changed([](Bytes& p) { put(p, 12, 7, 4); }, bind_ack()), RPC_X_BAD_STUB_DATA},
      {"head only", head(pdu::kBindAck, 3, 16, 1), RPC_X_BAD_STUB_DATA},
      {"a response", head(pdu::kResponse, 3, 24, 1), RPC_X_BAD_STUB_DATA},
      {"nak without its reason", head(pdu::kBindNak, 3, 17, 1), RPC_X_BAD_STUB_DATA},
      {"nak", nak, RPC_S_UNKNOWN_IF},
      {"nak for congestion", changed([](Bytes& p) { p[16] = 1; }, nak), RPC_S_SERVER_TOO_BUSY},
      {"nak for a local limit", changed([](Bytes& p) { p[16] = 2; }, nak), RPC_S_SERVER_TOO_BUSY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole bind answer goes to the peer as hex text, which it sends in place of its own.
    RpcPeer peer(Scenario().answering_binds("raw", hex(c.answer)));
    ASSERT_EQ(peer.failure(), "");
    Binding binding(kPeerBinding);
    Bytes reply;
    // Binding happens on the first call, so that call raises whatever the bind answer causes.
    EXPECT_EQ(binding.call(kEcho, words({5}), reply), c.expected);
  }
}

}  // namespace
}  // namespace winplat::rpc_tests
