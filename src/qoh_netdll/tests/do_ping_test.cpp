// DoPingIPV6 in this process's network: the loopback addresses answer, the name service's failures of the
// hosts map give their codes, a machine without ICMP sockets counts as reachable, the echoes carry the payload
// and hop limit they should, and the worker runs in the caller's cancellation scope. The cases without echo
// replies, and those that need an interface besides the loopback, run in a network namespace of their own
// (namespace_test.cpp).

#include <gtest/gtest.h>

#include "net/cancellation_scope.h"
#include "net/icmpapi.h"
#include "net/network_seams.h"
#include "reachability_test_support.h"
#include "testing/icmp_capture.h"

namespace reachability_test {
namespace {

class DoPing : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadReachabilityDll(module_, doPing_)); }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }

  HMODULE module_ = nullptr;
  DoPingIPV6Function doPing_ = nullptr;
};

#define SKIP_UNLESS_ICMP_IS_ALLOWED() \
  if (IcmpCreateFile() == INVALID_HANDLE_VALUE) GTEST_SKIP() << "this machine allows neither ping nor raw ICMP sockets"

TEST_F(DoPing, ANullHostGives0) { EXPECT_EQ(doPing_(nullptr, nullptr), 0u); }

TEST_F(DoPing, TheLoopbackAnswers) {
  SKIP_UNLESS_ICMP_IS_ALLOWED();
  winplat::seams::map_host("printer.example", {"127.0.0.1"});
  for (const char* host : {"127.0.0.1", "::1", "printer.example", "localhost"}) {
    SCOPED_TRACE(host);
    const PingAnswer answer = Ping(doPing_, host, false);
    EXPECT_EQ(answer.result, 8u);
    EXPECT_EQ(answer.host, host);
  }
  // With a zone buffer a host goes to the zone search, which passes over the loopback interface: whether it
  // answers depends on this machine's other interfaces, so that case runs where the test sets them up
  // (DoPingInNamespace.ALinkLocalHostGetsTheZoneItAnswersUnder).
}

TEST_F(DoPing, NameServiceFailuresGiveTheirCodes) {
  struct FailureCase {
    int winsockError;
    unsigned int result;
  };
  const FailureCase cases[] = {{11001, 0}, {11002, 12}, {11003, 0},  {11004, 0},  {8, 13},   {10055, 13},
                               {10106, 13}, {10051, 14}, {10065, 14}, {10091, 14}, {10061, 1}, {10064, 1},
                               {10101, 1},  {10013, 0}};
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.winsockError);
    const std::string name = "failing" + std::to_string(c.winsockError) + ".example";
    winplat::seams::fail_host(name, c.winsockError);
    EXPECT_EQ(Ping(doPing_, name, true).result, c.result);
  }
  EXPECT_EQ(Ping(doPing_, "unknown.example", true).result, 0u);
}

TEST_F(DoPing, ASocketLibraryThatDoesNotStartGivesItsCode) {
  struct StartupCase {
    int winsockError;
    unsigned int result;
  };
  for (const StartupCase& c : {StartupCase{10091, 14}, StartupCase{10067, 13}, StartupCase{10013, 8}}) {
    SCOPED_TRACE(c.winsockError);
    winplat::seams::fail_winsock_startup(c.winsockError);
    EXPECT_EQ(Ping(doPing_, "127.0.0.1", false).result, c.result);
  }
  winplat::seams::fail_winsock_startup(0);
}

TEST_F(DoPing, AMachineWithoutIcmpSocketsCountsAsReachable) {
  winplat::seams::set_icmp_socket_kinds({.ping = false, .raw = false});
  winplat::seams::map_host("printer.example", {"127.0.0.1"});
  for (const char* host : {"127.0.0.1", "::1", "printer.example"}) {
    SCOPED_TRACE(host);
    EXPECT_EQ(Ping(doPing_, host, false).result, 8u);
  }
  winplat::seams::set_icmp_socket_kinds({});
}

TEST_F(DoPing, EchoesCarryThePayloadAndHopLimit) {
  SKIP_UNLESS_ICMP_IS_ALLOWED();
  const winplat::testing::EchoRequestCapture capture;
  if (!capture.available()) GTEST_SKIP() << "watching the wire needs raw sockets, which this machine refuses";
  ASSERT_EQ(Ping(doPing_, "127.0.0.1", false).result, 8u);
  ASSERT_EQ(Ping(doPing_, "::1", false).result, 8u);
  EXPECT_TRUE(capture.find(std::string("JivPingData\0", 12), false).has_value());
  const auto v6 = capture.find(std::string("JivPingData\0\0\0\0\0\0\0\0\0", 20), true);
  ASSERT_TRUE(v6.has_value());
  EXPECT_EQ(v6->hop_limit, 255);
}

TEST_F(DoPing, TheWorkerRunsInTheCallersScope) {
  SKIP_UNLESS_ICMP_IS_ALLOWED();
  winplat::CancellationScope scope;
  scope.cancel();
  // The echo ends at once inside the ended scope: an address without a reply.
  EXPECT_EQ(Ping(doPing_, "127.0.0.1", false).result, 0u);
}

}  // namespace
}  // namespace reachability_test
