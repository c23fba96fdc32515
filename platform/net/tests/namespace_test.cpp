// ICMP and adapters in network namespaces of the tests' own (net_peer_namespace, which needs root): echoes
// without replies end with IP_REQ_TIMED_OUT after their time-out, or at a cancellation scope's deadline or
// cancellation; a link-local echo leaves by the interface its scope id names; the adapters of a namespace
// with veth pairs come from a 184-byte buffer first.

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "net/iphlpapi.h"
#include "testing/machine_root_fixture.h"
#include "testing/network_namespace.h"
#include "testing/peer_process.h"

namespace winplat::net_tests {
namespace {

constexpr long long kWellBeforeTheirOwnMs = 20000;

class Namespace : public winplat::testing::MachineRootTest {
 protected:
  // Runs the peer in the mode and answers its report's lines as words; skips when it may not make its
  // namespace.
  std::vector<std::vector<std::string>> run_peer(const std::string& mode) {
    auto lines = winplat::testing::run_namespace_peer("net_peer_namespace", mode, root() / (mode + ".report"));
    skipped_ = !lines;
    return lines ? *lines : winplat::testing::ReportLines();
  }

  bool skipped_ = false;
};

TEST_F(Namespace, EchoesWithoutRepliesTimeOut) {
  const auto lines = run_peer("silent-echo");
  if (skipped_) GTEST_SKIP() << winplat::testing::kNamespaceNeedsRoot;
  int allowed = 2;
  int answered = 0;
  int silent = 0;
  int scoped = 0;
  for (const auto& words : lines) {
    SCOPED_TRACE(words.size() > 2 ? words[0] + " " + words[1] + " " + words[2] : words[0]);
    if (words[0] == "refused") {
      // The peer allowed ping sockets in its namespace; only raw ones may be refused (without CAP_NET_RAW).
      EXPECT_EQ(words.at(1), "raw");
      EXPECT_EQ(words.at(2), std::to_string(ERROR_ACCESS_DENIED));
      --allowed;
    } else if (words[0] == "answer") {
      ++answered;
      EXPECT_EQ(words.at(3), "1");
      EXPECT_EQ(words.at(4), "0");
    } else if (words[0] == "silent") {
      ++silent;
      EXPECT_EQ(words.at(3), "0");
      EXPECT_EQ(words.at(4), std::to_string(IP_REQ_TIMED_OUT));
      EXPECT_GE(std::stoll(words.at(5)), 500);
      EXPECT_LT(std::stoll(words.at(5)), kWellBeforeTheirOwnMs);
    } else if (words[0] == "scope") {
      ++scoped;
      SCOPED_TRACE(words.at(3));
      EXPECT_EQ(words.at(4), "0");
      EXPECT_EQ(words.at(5), std::to_string(IP_REQ_TIMED_OUT));
      EXPECT_LT(std::stoll(words.at(6)), kWellBeforeTheirOwnMs);
      if (words[2] == "deadline") {
        EXPECT_GE(std::stoll(words.at(6)), 300);
      }
    }
  }
  // Each kind allowed answered on IPv4 and IPv6, fell silent on both and ended with the scope in four ways.
  EXPECT_EQ(answered, 2 * allowed);
  EXPECT_EQ(silent, 2 * allowed);
  EXPECT_EQ(scoped, 4 * allowed);
}

TEST_F(Namespace, ALinkLocalEchoLeavesByTheInterfaceItsScopeNames) {
  const auto lines = run_peer("link-local");
  if (skipped_) GTEST_SKIP() << winplat::testing::kNamespaceNeedsRoot;
  int scoped = 0;
  for (const auto& words : lines) {
    SCOPED_TRACE(words[0] + " " + words.at(1));
    if (words[0] == "scoped") {
      ++scoped;
      EXPECT_EQ(words.at(2), "1");
      EXPECT_EQ(words.at(3), "0");
      EXPECT_EQ(words.at(4), words.at(5)) << "the reply's scope id is the index of the interface it came in by";
    }
  }
  // Root in its namespace may open both kinds.
  EXPECT_EQ(scoped, 2);
}

TEST_F(Namespace, AdaptersOfANamespaceWithVethPairs) {
  const auto lines = run_peer("adapters");
  if (skipped_) GTEST_SKIP() << winplat::testing::kNamespaceNeedsRoot;
  std::map<std::string, std::string> index_of;  // by name, as ip(8) lists the links
  struct Adapter {
    std::string if_index, ipv6_index, oper_status, if_type, friendly_name;
    std::vector<std::string> addresses;  // "<address>/<prefix length>"
  };
  std::map<std::string, Adapter> adapters;
  std::vector<std::string> order;
  for (const auto& words : lines) {
    if (words[0] == "link") {
      index_of[words.at(2)] = words.at(1);
    } else if (words[0] == "first") {
      EXPECT_EQ(words.at(1), std::to_string(ERROR_BUFFER_OVERFLOW));
      EXPECT_GT(std::stoul(words.at(2)), 184u);
    } else if (words[0] == "second") {
      EXPECT_EQ(words.at(1), std::to_string(ERROR_SUCCESS));
    } else if (words[0] == "adapter") {
      std::string friendly = words.at(6);
      for (std::size_t i = 7; i < words.size(); ++i) friendly += " " + words[i];
      adapters[words.at(1)] = {words.at(2), words.at(3), words.at(4), words.at(5), friendly, {}};
      order.push_back(words.at(1));
    } else if (words[0] == "address") {
      Adapter& adapter = adapters[words.at(1)];
      adapter.addresses.push_back(words.at(2) + "/" + words.at(3));
      // A link-local address carries its interface's index as zone and scope id.
      if (words.at(2).starts_with("fe80:")) {
        EXPECT_EQ(words.at(2).substr(words.at(2).find('%') + 1), adapter.if_index);
        EXPECT_EQ(words.at(4), adapter.if_index);
      } else {
        EXPECT_EQ(words.at(4), "0");
      }
    }
  }
  // Every interface is an adapter, in the order of their indexes.
  ASSERT_EQ(order.size(), index_of.size());
  for (std::size_t i = 1; i < order.size(); ++i) {
    EXPECT_LT(std::stoul(adapters[order[i - 1]].if_index), std::stoul(adapters[order[i]].if_index));
  }
  struct Expected {
    const char* name;
    int oper_status;
    int if_type;
    const char* friendly_name;
    const char* address;  // one it must hold; null for none
  };
  const Expected expected[] = {
      {"lo", IfOperStatusUp, IF_TYPE_SOFTWARE_LOOPBACK, "lo", "::1/128"},
      {"wpa", IfOperStatusUp, IF_TYPE_ETHERNET_CSMACD, "Local Area Connection", "fd00:5::1/64"},
      {"wpb", IfOperStatusUp, IF_TYPE_ETHERNET_CSMACD, "wpb", "fd00:5::2/64"},
      {"wpc", IfOperStatusDown, IF_TYPE_ETHERNET_CSMACD, "wpc", nullptr},
      {"wpd", IfOperStatusLowerLayerDown, IF_TYPE_ETHERNET_CSMACD, "wpd", nullptr},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const Adapter& adapter = adapters[e.name];
    EXPECT_EQ(adapter.if_index, index_of[e.name]);
    EXPECT_EQ(adapter.ipv6_index, index_of[e.name]);
    EXPECT_EQ(adapter.oper_status, std::to_string(e.oper_status));
    EXPECT_EQ(adapter.if_type, std::to_string(e.if_type));
    EXPECT_EQ(adapter.friendly_name, e.friendly_name);
    if (e.address) {
      EXPECT_NE(std::find(adapter.addresses.begin(), adapter.addresses.end(), e.address), adapter.addresses.end());
    } else {
      EXPECT_TRUE(adapter.addresses.empty());
    }
  }
}

}  // namespace
}  // namespace winplat::net_tests
