// A binding's own call bound (RPC_C_OPT_CALL_TIMEOUT) against the impacket peer: it takes the place of the
// runtime's bound for the calls of that binding alone, both shorter and longer, and 0 or INFINITE give the
// runtime's bound back.

#include <gtest/gtest.h>

#include <optional>

#include "net/cancellation_scope.h"
#include "rpc/rpc_seams.h"
#include "rpc_peer_fixture.h"

namespace winplat::rpc_tests {
namespace {

class CallBounds : public winplat::testing::MachineRootTest {};

// The peer's delay operation: it answers `payload` after `delay_ms`.
RPC_STATUS delayed_echo(const Binding& binding, std::uint32_t delay_ms, std::uint32_t payload) {
  std::vector<std::uint8_t> reply;
  const RPC_STATUS status = binding.call(kDelay, words({delay_ms, payload}), reply);
  if (status == RPC_S_OK && reply != words({payload})) return RPC_S_PROTOCOL_ERROR;
  return status;
}

TEST_F(CallBounds, ABindingsBoundTakesThePlaceOfTheRuntimesForItsCallsAlone) {
  RpcPeer peer{Scenario()};
  ASSERT_EQ(peer.failure(), "");
  // The peer answers well after the runtime's bound, and well within the longer bounds below.
  constexpr std::uint32_t kRuntimeBound = 300;
  constexpr std::uint32_t kPeerDelay = 1500;
  constexpr ULONG_PTR kLongBound = 30000;
  seams::set_rpc_call_bound_ms(kRuntimeBound);
  struct Case {
    const char* name;
    std::optional<ULONG_PTR> first;   // set on the binding, in this order
    std::optional<ULONG_PTR> second;
    RPC_STATUS expected;
  };
  const Case cases[] = {
      {"the runtime's bound", std::nullopt, std::nullopt, RPC_S_CALL_FAILED},
      {"a longer bound of the binding", kLongBound, std::nullopt, RPC_S_OK},
      {"0 gives the runtime's bound back", kLongBound, 0, RPC_S_CALL_FAILED},
      {"INFINITE gives the runtime's bound back", kLongBound, INFINITE, RPC_S_CALL_FAILED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Binding binding(kPeerBinding);
    Binding other(kPeerBinding);
    for (const auto& value : {c.first, c.second}) {
      if (value) {
        ASSERT_EQ(RpcBindingSetOption(binding.get(), RPC_C_OPT_CALL_TIMEOUT, *value), RPC_S_OK);
      }
    }
    EXPECT_EQ(delayed_echo(binding, kPeerDelay, 7), c.expected);
    EXPECT_EQ(delayed_echo(other, kPeerDelay, 8), RPC_S_CALL_FAILED) << "another binding keeps the runtime's bound";
    // After a call past its bound the binding calls again on a new association.
    EXPECT_EQ(delayed_echo(binding, 0, 9), RPC_S_OK);
  }
}

TEST_F(CallBounds, AShorterBoundEndsACallOnAStalledPeer) {
  RpcPeer peer(Scenario().serving_locally("LocalRpc"));
  ASSERT_EQ(peer.failure(), "");
  seams::set_rpc_call_bound_ms(seams::kDefaultRpcCallBoundMs);
  for (const std::u16string& text : {std::u16string(kPeerBinding), std::u16string(u"ncalrpc:[LocalRpc]")}) {
    SCOPED_TRACE(winplat::to_utf8(text));
    Binding binding(text);
    ASSERT_EQ(RpcBindingSetOption(binding.get(), RPC_C_OPT_CALL_TIMEOUT, 400), RPC_S_OK);
    // Only the binding's bound can end the call as a time-out before the scope ends it as cancelled.
    CancellationScope scope(30000);
    std::vector<std::uint8_t> reply;
    EXPECT_EQ(binding.call(kStall, {}, reply), RPC_S_CALL_FAILED);
  }
}

TEST_F(CallBounds, TheOptionIsSetAndReadAsTheRuntimeDocumentsIt) {
  seams::set_rpc_call_bound_ms(4321);
  Binding binding(kPeerBinding);
  Binding local(u"ncalrpc:[LocalRpc]");
  ASSERT_EQ(binding.status(), RPC_S_OK);
  ASSERT_EQ(local.status(), RPC_S_OK);
  ULONG_PTR value = 1;
  ASSERT_EQ(RpcBindingInqOption(binding.get(), RPC_C_OPT_CALL_TIMEOUT, &value), RPC_S_OK);
  EXPECT_EQ(value, 4321u) << "the runtime's own bound until one is set";
  struct Case {
    ULONG_PTR set;
    RPC_STATUS status;
    ULONG_PTR read;
  };
  const Case cases[] = {
      {2500, RPC_S_OK, 2500}, {0, RPC_S_OK, 4321},   {1, RPC_S_OK, 1}, {INFINITE, RPC_S_OK, 4321},
      {0xFFFFFFFE, RPC_S_OK, 0xFFFFFFFE}, {ULONG_PTR{1} << 32, RPC_S_INVALID_ARG, 0xFFFFFFFE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    EXPECT_EQ(RpcBindingSetOption(binding.get(), RPC_C_OPT_CALL_TIMEOUT, c.set), c.status);
    ASSERT_EQ(RpcBindingInqOption(binding.get(), RPC_C_OPT_CALL_TIMEOUT, &value), RPC_S_OK);
    EXPECT_EQ(value, c.read);
  }
  EXPECT_EQ(RpcBindingSetOption(binding.get(), 1, 1), RPC_S_CANNOT_SUPPORT) << "an option not carried";
  EXPECT_EQ(RpcBindingInqOption(binding.get(), 1, &value), RPC_S_CANNOT_SUPPORT);
  // Local calls are bounded here as well, so local bindings carry the bound too.
  EXPECT_EQ(RpcBindingSetOption(local.get(), RPC_C_OPT_CALL_TIMEOUT, 100), RPC_S_OK);
  ASSERT_EQ(RpcBindingInqOption(local.get(), RPC_C_OPT_CALL_TIMEOUT, &value), RPC_S_OK);
  EXPECT_EQ(value, 100u);
  EXPECT_EQ(RpcBindingInqOption(binding.get(), RPC_C_OPT_CALL_TIMEOUT, nullptr), RPC_S_INVALID_ARG);
  int not_a_binding = 0;
  EXPECT_EQ(RpcBindingSetOption(&not_a_binding, RPC_C_OPT_CALL_TIMEOUT, 100), RPC_S_INVALID_BINDING);
  EXPECT_EQ(RpcBindingInqOption(nullptr, RPC_C_OPT_CALL_TIMEOUT, &value), RPC_S_INVALID_BINDING);
}

}  // namespace
}  // namespace winplat::rpc_tests
