// The real queries, without a port map, in a network namespace of the test's own (tervo_peer_namespace, which
// needs root): the IPv4 limited broadcast and the IPv6 all-nodes query over a veth pair reach controllers on
// port 515, and their replies are found.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "testing/machine_root_fixture.h"
#include "testing/network_namespace.h"

namespace {

class DiscoveryNamespace : public winplat::testing::MachineRootTest {};

TEST_F(DiscoveryNamespace, TheBroadcastAndTheAllNodesQueryReachTheControllers) {
  const auto lines = winplat::testing::run_namespace_peer("tervo_peer_namespace", "broadcast", root() / "report");
  if (!lines) GTEST_SKIP() << winplat::testing::kNamespaceNeedsRoot;
  std::set<std::string> queries;
  std::set<std::string> found;
  for (const auto& words : *lines) {
    if (words.at(0) == "query") queries.insert(words.at(1) + " " + words.at(2));
    if (words.at(0) == "controller") {
      // The family of the address the reply came from, and the model that family's controller reports.
      found.insert((words.at(1).find(':') == std::string::npos ? "4 " : "6 ") + words.at(2));
    }
  }
  // "JIVPRINTER", a line feed and a NUL, once per family (the namespace may deliver a copy per interface).
  EXPECT_EQ(queries, (std::set<std::string>{"4 4a49565052494e5445520a00", "6 4a49565052494e5445520a00"}));
  EXPECT_EQ(found, (std::set<std::string>{"4 TW4100", "6 MF7200"}));
}

}  // namespace
