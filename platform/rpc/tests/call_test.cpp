// Calls on a binding against the impacket peer: fragments both ways, the statuses calls raise, bounds,
// cancellation, and bindings used from several threads.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/cancellation_scope.h"
#include "rpc/rpc_seams.h"
#include "rpc_peer_fixture.h"
#include "testing/loopback_peers.h"

namespace winplat::rpc_tests {
namespace {

// Byte i is seed + i, wrapped modulo 256, so pattern(3, 7) gives {7, 8, 9} and size 0 gives an
// empty vector; different seeds keep echoed and filled data apart.
std::vector<std::uint8_t> pattern(std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i);
  return bytes;
}

class Calls : public winplat::testing::MachineRootTest {};

// Sizes sit on fragment edges: 24 bytes of each fragment go to heads, so 5840 carries 5816 bytes
// and 5817 needs a second fragment, while 0, 20000, 300000 and 65536 cover empty and many-fragment
// stubs.
TEST_F(Calls, RequestsAndResponsesCrossInFragmentsOfTheNegotiatedSizes) {
  struct Case {
    int peer_fragment;
    std::size_t size;
  };
  // A fragment of 1432 bytes carries 1408 bytes of stub data.
  const Case cases[] = {{1432, 0},    {1432, 1},    {1432, 1408},   {1432, 1409}, {1432, 20000},
                        {5840, 5816}, {5840, 5817}, {5840, 300000}, {4000, 65536}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.peer_fragment << " / " << c.size);
    RpcPeer peer(Scenario().with_fragments(c.peer_fragment));
    ASSERT_EQ(peer.failure(), "");
    Binding binding(kPeerBinding);
    // The peer faults a request fragment larger than it takes, so the echo proves both directions.
    const std::vector<std::uint8_t> sent = pattern(c.size, 7);
    std::vector<std::uint8_t> echoed;
    ASSERT_EQ(binding.call(kEcho, sent, echoed), RPC_S_OK);
    EXPECT_TRUE(echoed == sent) << echoed.size() << " bytes came back";
    std::vector<std::uint8_t> filled;
    // kFill takes a size and a seed as two words and is expected to answer pattern(size, seed),
    // here with seed 3 so its bytes differ from the echo's seed 7.
    ASSERT_EQ(binding.call(kFill, words({static_cast<std::uint32_t>(c.size), 3}), filled), RPC_S_OK);
    EXPECT_TRUE(filled == pattern(c.size, 3)) << filled.size() << " bytes came";
  }
}

TEST_F(Calls, FaultsRaiseTheStatusesTheStandardGivesThem) {
  RpcPeer peer{Scenario()};
  ASSERT_EQ(peer.failure(), "");
  Binding binding(kPeerBinding);
  struct Case {
    std::uint32_t fault;
    RPC_STATUS expected;
  };
  // Each fault code the peer sends must raise the listed status; the last three rows expect the
  // generic RPC_S_CALL_FAILED, covering codes that raise no more specific status.
  const Case cases[] = {
      {0x1C010014, RPC_S_SERVER_TOO_BUSY},     {0x1C010002, RPC_S_PROCNUM_OUT_OF_RANGE},
      {0x1C010003, RPC_S_UNKNOWN_IF},          {0x1C00000D, RPC_S_CALL_CANCELLED},
      {0x1C000001, RPC_S_ZERO_DIVIDE},         {0x1C000007, RPC_S_INVALID_BOUND},
      {0x1C00001A, RPC_X_SS_CONTEXT_MISMATCH}, {0x1C01000B, RPC_S_PROTOCOL_ERROR},
      {0x000006F7, RPC_X_BAD_STUB_DATA},       {0x1C000012, RPC_S_CALL_FAILED},
      {0x00000005, RPC_S_CALL_FAILED},         {0xDEADBEEF, RPC_S_CALL_FAILED},
  };
  std::vector<std::uint8_t> reply;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    EXPECT_EQ(binding.call(kFault, words({c.fault}), reply), c.expected);
    // A fault ends the call, not the association.
    EXPECT_EQ(binding.call(kEcho, words({c.fault}), reply), RPC_S_OK);
    EXPECT_TRUE(reply == words({c.fault}));
  }
  EXPECT_EQ(binding.call(77, {}, reply), RPC_S_PROCNUM_OUT_OF_RANGE);
}

TEST_F(Calls, FailedAssociationsRaiseTheirStatus) {
  // Unanswered waits are bounded at 1500 ms, so the stall cases end well inside the ten seconds
  // checked below.
  seams::set_rpc_call_bound_ms(1500);
  struct Case {
    const char* name;
    Scenario scenario;
    std::uint16_t operation;
    RPC_STATUS expected;
  };
  // A dropped or stalled bind raises RPC_S_CALL_FAILED_DNE, as no request had gone out yet, while
  // the same on a call raises RPC_S_CALL_FAILED, as the request was already sent.
  const Case cases[] = {
      {"bind refused", Scenario().answering_binds("refuse"), kEcho, RPC_S_UNKNOWN_IF},
      {"interface rejected", Scenario().answering_binds("reject"), kEcho, RPC_S_UNKNOWN_IF},
      {"bind refused for congestion", Scenario().answering_binds("busy"), kEcho, RPC_S_SERVER_TOO_BUSY},
      {"bind dropped", Scenario().answering_binds("drop"), kEcho, RPC_S_CALL_FAILED_DNE},
      {"bind stalls", Scenario().answering_binds("stall"), kEcho, RPC_S_CALL_FAILED_DNE},
      {"call dropped", Scenario(), kDrop, RPC_S_CALL_FAILED},
      {"call stalls", Scenario(), kStall, RPC_S_CALL_FAILED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RpcPeer peer(c.scenario);
    ASSERT_EQ(peer.failure(), "");
    Binding binding(kPeerBinding);
    std::vector<std::uint8_t> reply;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(binding.call(c.operation, {}, reply), c.expected);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  }
}

TEST_F(Calls, UnreachableServersRaiseServerUnavailable) {
  winplat::testing::IdleTcpPort refusing(winplat::testing::IdleTcpPort::Kind::refusing);
  seams::map_port(net::Transport::tcp, "", kControllerPort, "127.0.0.1", refusing.port());
  struct Case {
    std::u16string binding;
    RPC_STATUS expected;
  };
  // A refused connection, an unknown host and an unserved local endpoint all raise
  // RPC_S_SERVER_UNAVAILABLE, but a TCP binding with no endpoint at all raises
  // RPC_S_NO_ENDPOINT_FOUND.
  const Case cases[] = {
      {kPeerBinding, RPC_S_SERVER_UNAVAILABLE},
      {u"ncacn_ip_tcp:nowhere.test[65200]", RPC_S_SERVER_UNAVAILABLE},
      {u"ncalrpc:[nobody]", RPC_S_SERVER_UNAVAILABLE},
      {u"ncacn_ip_tcp:127.0.0.1", RPC_S_NO_ENDPOINT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(winplat::to_utf8(c.binding));
    Binding binding(c.binding);
    std::vector<std::uint8_t> reply;
    EXPECT_EQ(binding.call(kEcho, {}, reply), c.expected);
  }
}

TEST_F(Calls, TheAssociationIsOpenedAgainAfterItWasLost) {
  RpcPeer peer{Scenario()};
  ASSERT_EQ(peer.failure(), "");
  Binding binding(kPeerBinding);
  std::vector<std::uint8_t> reply;
  // kDrop loses the connection during the call; the same Binding then serves an echo, so it must
  // open and bind a new association on its own.
  EXPECT_EQ(binding.call(kDrop, {}, reply), RPC_S_CALL_FAILED);
  EXPECT_EQ(binding.call(kEcho, words({42}), reply), RPC_S_OK);
  EXPECT_TRUE(reply == words({42}));
}

TEST_F(Calls, LocalBindingsSpeakTheSameProtocol) {
  // The peer serves endpoint LocalRpc while the binding spells it LOCALRPC, so local endpoints are
  // expected to match regardless of case; 10000 bytes at 1408 per fragment need eight fragments
  // each way.
  RpcPeer peer(Scenario().with_fragments(1432).serving_locally("LocalRpc"));
  ASSERT_EQ(peer.failure(), "");
  Binding binding(u"ncalrpc:[LOCALRPC]");
  const std::vector<std::uint8_t> sent = pattern(10000, 1);
  std::vector<std::uint8_t> reply;
  ASSERT_EQ(binding.call(kEcho, sent, reply), RPC_S_OK);
  EXPECT_TRUE(reply == sent);
}

TEST_F(Calls, ACallEndsWithItsThreadsCancelledScope) {
  RpcPeer peer{Scenario()};
  ASSERT_EQ(peer.failure(), "");
  Binding binding(kPeerBinding);
  std::vector<std::uint8_t> reply;
  {
    CancellationScope scope;
    // The handle is copied into the thread, which cancels the scope 300 ms into the stalled call.
    std::thread canceller([handle = scope.handle()] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      handle.cancel();
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(binding.call(kStall, {}, reply), RPC_S_CALL_CANCELLED);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    // Joined before the block ends, since destroying a joinable std::thread terminates the
    // program.
    canceller.join();
    // Nothing more goes out inside the ended scope.
    EXPECT_EQ(binding.call(kEcho, {}, reply), RPC_S_CALL_CANCELLED);
  }
  {
    // This scope is given 500 and ends the stalled call with no handle used.
    CancellationScope scope(500);
    EXPECT_EQ(binding.call(kStall, {}, reply), RPC_S_CALL_CANCELLED);
  }
  EXPECT_EQ(binding.call(kEcho, words({9}), reply), RPC_S_OK);
}

TEST_F(Calls, TwoThreadsCallOnTwoBindingsAtOnce) {
  RpcPeer peer(Scenario().with_fragments(1432));
  ASSERT_EQ(peer.failure(), "");
  // Each thread builds its own Binding and counts failed or mismatched echoes, which the main
  // thread checks after both joins.
  auto run = [](std::uint8_t seed, int& failures) {
    Binding binding(kPeerBinding);
    for (int round = 0; round < 20; ++round) {
      // Sizes run from 3000 to 3000 + 19 × 97 = 4843 bytes, three to four 1408-byte fragments, so
      // both threads send and gather several fragments per call at the same time.
      const std::vector<std::uint8_t> sent = pattern(3000 + static_cast<std::size_t>(round) * 97, seed);
      std::vector<std::uint8_t> reply;
      if (binding.call(kEcho, sent, reply) != RPC_S_OK || reply != sent) ++failures;
    }
  };
  int first_failures = 0;
  int second_failures = 0;
  // std::ref is needed because std::thread copies its arguments, and such a copy could not bind to
  // the lambda's int&.
  std::thread first(run, 1, std::ref(first_failures));
  std::thread second(run, 2, std::ref(second_failures));
  first.join();
  second.join();
  EXPECT_EQ(first_failures, 0);
  EXPECT_EQ(second_failures, 0);
}

}  // namespace
}  // namespace winplat::rpc_tests
