// RpcMgmtIsServerListening against the impacket peer: only a server that says it listens answers 0.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "net/network_seams.h"
#include "rpc/rpc_seams.h"
#include "rpc_peer_fixture.h"
#include "testing/loopback_peers.h"

namespace winplat::rpc_tests {
namespace {

using winplat::testing::IdleTcpPort;

class Listening : public winplat::testing::MachineRootTest {};

// Every way of not being reached, from a refused or busy bind to an unknown host, is expected to
// answer RPC_S_NOT_LISTENING, where a call on the same setup raises its own status.
TEST_F(Listening, AnswersZeroOnlyWhenTheServerSaysItListens) {
  // Unanswered waits end soon, so that the stalls below cost little.
  seams::set_rpc_call_bound_ms(1500);
  struct Case {
    const char* name;
    std::optional<Scenario> peer;  // none: no peer at all
    // Set to start an idle port in place of a peer.
    std::optional<IdleTcpPort::Kind> idle_port;
    std::u16string binding;
    RPC_STATUS expected;
  };
  // In the last case a peer runs but serves no local endpoint, so nothing answers at LocalRpc.
  const Case cases[] = {
      {"listening", Scenario(), std::nullopt, kPeerBinding, RPC_S_OK},
      {"listening, by name", Scenario(), std::nullopt, u"ncacn_ip_tcp:controller.test[65200]", RPC_S_OK},
      {"says it does not listen", Scenario().not_listening(), std::nullopt, kPeerBinding, RPC_S_NOT_LISTENING},
      {"refused bind", Scenario().answering_binds("refuse"), std::nullopt, kPeerBinding, RPC_S_NOT_LISTENING},
      {"rejected interface", Scenario().answering_binds("reject"), std::nullopt, kPeerBinding, RPC_S_NOT_LISTENING},
      {"busy", Scenario().answering_binds("busy"), std::nullopt, kPeerBinding, RPC_S_NOT_LISTENING},
      {"bind stalls", Scenario().answering_binds("stall"), std::nullopt, kPeerBinding, RPC_S_NOT_LISTENING},
      {"bind dropped", Scenario().answering_binds("drop"), std::nullopt, kPeerBinding, RPC_S_NOT_LISTENING},
      {"connection refused", std::nullopt, IdleTcpPort::Kind::refusing, kPeerBinding, RPC_S_NOT_LISTENING},
      {"never accepted", std::nullopt, IdleTcpPort::Kind::never_accepting, kPeerBinding, RPC_S_NOT_LISTENING},
      {"unknown host", Scenario(), std::nullopt, u"ncacn_ip_tcp:nowhere.test[65200]", RPC_S_NOT_LISTENING},
      {"no endpoint", Scenario(), std::nullopt, u"ncacn_ip_tcp:127.0.0.1", RPC_S_NOT_LISTENING},
      {"local, listening", Scenario().serving_locally("LocalRpc"), std::nullopt, u"ncalrpc:[LocalRpc]", RPC_S_OK},
      {"local, nobody there", Scenario(), std::nullopt, u"ncalrpc:[LocalRpc]", RPC_S_NOT_LISTENING},
  };
  seams::map_host("controller.test", {"127.0.0.1"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop, so each case's peer and idle port are destroyed before the next
    // case starts its own.
    std::optional<RpcPeer> peer;
    std::optional<IdleTcpPort> idle;
    if (c.peer) {
      peer.emplace(*c.peer);
      ASSERT_EQ(peer->failure(), "");
    }
    if (c.idle_port) {
      idle.emplace(*c.idle_port);
      seams::map_port(net::Transport::tcp, "", kControllerPort, "127.0.0.1", idle->port());
    }
    Binding binding(c.binding);
    // Checked first, so a NOT_LISTENING answer cannot come from a binding that failed to be made.
    ASSERT_EQ(binding.status(), RPC_S_OK);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(RpcMgmtIsServerListening(binding.get()), c.expected);
    // Within the call's bound, with room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  }
}

}  // namespace
}  // namespace winplat::rpc_tests
