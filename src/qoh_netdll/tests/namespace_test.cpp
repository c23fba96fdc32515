// DoPingIPV6 where echoes go unanswered or a link-local host needs its zone: in a network namespace of a child
// test program, which enters it before it starts a thread (netdll_peer_namespace; it needs root).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/network_seams.h"
#include "reachability_test_support.h"
#include "testing/network_namespace.h"

namespace reachability_test {
namespace {

class DoPingInNamespace : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    HMODULE module = nullptr;
    DoPingIPV6Function doPing = nullptr;
    ASSERT_TRUE(LoadReachabilityDll(module, doPing));  // copies the DLL into the root for the peer
    FreeLibrary(module);
  }

  // Runs the peer in the mode; answers its report's lines as words, nothing when it may not make its namespace.
  std::vector<std::vector<std::string>> RunPeer(const std::string& mode) {
    auto lines = winplat::testing::run_namespace_peer("netdll_peer_namespace", mode, root() / (mode + ".report"));
    skipped_ = !lines;
    return lines ? *lines : winplat::testing::ReportLines();
  }

  bool skipped_ = false;
};

TEST_F(DoPingInNamespace, WithoutEchoRepliesAnAddressGives0AndANameGives1) {
  winplat::seams::map_host("silent.example", {"127.0.0.1"});
  const auto lines = RunPeer("offline");
  if (skipped_) GTEST_SKIP() << winplat::testing::kNamespaceNeedsRoot;
  ASSERT_EQ(lines.size(), 3u);
  const std::map<std::string, std::string> expected = {{"numeric", "0"}, {"numeric6", "0"}, {"named", "1"}};
  for (const auto& words : lines) {
    SCOPED_TRACE(words[0]);
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[1], expected.at(words[0]));
    EXPECT_GE(std::stoll(words[2]), 4 * 500) << "four attempts of 500 ms";
  }
}

TEST_F(DoPingInNamespace, ALinkLocalHostGetsTheZoneItAnswersUnder) {
  const auto lines = RunPeer("zone");
  if (skipped_) GTEST_SKIP() << winplat::testing::kNamespaceNeedsRoot;
  std::map<std::string, std::string> indexOf;
  std::map<std::string, std::vector<std::string>> cases;
  for (const auto& words : lines) {
    if (words[0] == "link") {
      indexOf[words.at(2)] = words.at(1);
    } else {
      cases[words[0]] = words;
    }
  }
  const std::string wpa = indexOf.at("wpa");
  // Only wpa leads to the other namespace, where fe80::b lives.
  EXPECT_EQ(cases.at("search"), (std::vector<std::string>{"search", "8", "fe80::b", wpa}));
  EXPECT_EQ(cases.at("split"), (std::vector<std::string>{"split", "8", "fe80::b", wpa}));
  EXPECT_EQ(cases.at("nozone"), (std::vector<std::string>{"nozone", "8", "fe80::b%" + wpa, "-"}));
  EXPECT_EQ(cases.at("silent"), (std::vector<std::string>{"silent", "0", "fe80::dead", "zzz"}));
  // A host without zone goes to the zone search too: the first interface tried (the loopback is never one)
  // answers for a local address.
  EXPECT_EQ(cases.at("local"), (std::vector<std::string>{"local", "8", "::1", wpa}));
}

}  // namespace
}  // namespace reachability_test
