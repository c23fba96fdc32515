// The bounds of one response, 65,536 fragments and 64 MiB of stub data: a response at a bound is read whole,
// one past it raises RPC_X_BAD_STUB_DATA as soon as the bound is passed, so that no answer makes the client
// hold more, and the binding works again afterwards.

#include <gtest/gtest.h>

#include "rpc/association.h"
#include "rpc_peer_fixture.h"

namespace winplat::rpc_tests {
namespace {

class ResponseBounds : public winplat::testing::MachineRootTest {};

TEST_F(ResponseBounds, AResponseAtItsBoundsIsReadAndOnePastThemIsNot) {
  constexpr std::uint32_t kLargeFragment = 4096;
  static_assert(rpc::kMaxReplyBytes % kLargeFragment == 0);
  constexpr auto kLargeFragments = static_cast<std::uint32_t>(rpc::kMaxReplyBytes / kLargeFragment);
  constexpr auto kMostFragments = static_cast<std::uint32_t>(rpc::kMaxReplyFragments);
  struct Case {
    const char* name;
    std::uint32_t fragments, size;
    RPC_STATUS expected;
  };
  const Case cases[] = {
      {"the most fragments", kMostFragments, 8, RPC_S_OK},
      {"one fragment more", kMostFragments + 1, 8, RPC_X_BAD_STUB_DATA},
      {"empty fragments past the most", 4 * kMostFragments, 0, RPC_X_BAD_STUB_DATA},
      {"the most bytes", kLargeFragments, kLargeFragment, RPC_S_OK},
      {"one fragment of bytes more", kLargeFragments + 1, kLargeFragment, RPC_X_BAD_STUB_DATA},
  };
  RpcPeer peer{Scenario()};
  ASSERT_EQ(peer.failure(), "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Binding binding(kPeerBinding);
    std::vector<std::uint8_t> reply;
    EXPECT_EQ(binding.call(kSpread, words({c.fragments, c.size}), reply), c.expected);
    if (c.expected == RPC_S_OK) {
      EXPECT_EQ(reply.size(), std::size_t{c.fragments} * c.size);
    }
    const std::vector<std::uint8_t> stub = words({7});
    EXPECT_EQ(Binding(kPeerBinding).call(kEcho, stub, reply), RPC_S_OK);
    EXPECT_TRUE(reply == stub);
  }
}

}  // namespace
}  // namespace winplat::rpc_tests
