// Queries over the web service as a process lives with them: a controller that stalls, a hundred queries in a
// row, and two queries at once.

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "controller_answers.h"
#include "net/network_seams.h"
#include "ulvo_query_support.h"

namespace backchannel_test {
namespace {

using ulvo::client::testing::ControllerPeer;
using ulvo::client::testing::ControllerScenario;

class QueryLifecycle : public UlvoQueryTest {};

std::size_t OpenFileCount() {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

bool AnyClientModuleLoaded() {
  for (const char16_t* module : {u"C:\\bc\\jivfyknet.dll", u"C:\\bc\\jivfykulvo.dll", u"C:\\bc\\jivfykux1v6.dll"}) {
    if (GetModuleHandleW(module)) return true;
  }
  return false;
}

// A stall during the login or after the open ends the export with 7 within the time-out and one second; what
// was written before stays, and nothing changes once the export returned.
TEST_F(QueryLifecycle, AStallingControllerEndsTheQueryWithTimeout) {
  struct Case {
    const char* name;
    const char* operation;  // the request the controller never answers
    std::uint32_t flags;
    int accountingAvailable;  // written before the stall, or the caller's 0
    int parkbox;              // the same
  };
  const Case cases[] = {{"during the login", "login", QueryAccounting | QueryParkbox, 0, 3},
                        {"at the logout", "logout", QueryAccounting | QueryParkbox, 1, 2}};
  constexpr std::uint32_t kTimeoutMs = 2000;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    ControllerScenario scenario;
    scenario.status = ControllerAnswers().Status();
    scenario.configuration = ControllerAnswers().Configuration();
    scenario.answers[row.operation] = "stall";
    const ControllerPeer peer(scenario);
    ASSERT_EQ(peer.failure(), "");
    const std::size_t threads = ThreadCount();
    QueryRecords records = Records(row.flags, kTimeoutMs);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(records.Run(), StatusTimeout);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::milliseconds(kTimeoutMs + 1000));
    std::vector<std::uint8_t> returned(records.outBuffer, records.outBuffer + kCallerOutBytes);
    EXPECT_EQ(records.out().accounting.accountingAvailable, row.accountingAvailable);
    EXPECT_EQ(records.out().parkbox.parkboxWebDestination, row.parkbox);
    // Every thread of the query has ended: nothing is left that could write.
    EXPECT_EQ(SettledThreadCount(threads), threads);
    EXPECT_EQ(std::memcmp(returned.data(), records.outBuffer, kCallerOutBytes), 0);
    EXPECT_FALSE(AnyClientModuleLoaded());
  }
}

TEST_F(QueryLifecycle, AHundredQueriesLeaveNothingBehind) {
  ControllerScenario scenario;
  scenario.status = ControllerAnswers().Status();
  scenario.configuration = ControllerAnswers().Configuration();
  const ControllerPeer peer(scenario);
  ASSERT_EQ(peer.failure(), "");
  // One query first, so that what a process keeps once (the platform's own tables) is there before counting.
  QueryRecords first = Records(0x3FF);
  ASSERT_EQ(first.Run(), StatusSuccess);
  DeleteDynamicLeftOvers(&first.out().feeders, &first.out().mediaTypes, &first.out().rollSizes);
  const std::size_t threads = SettledThreadCount(0);
  const std::size_t files = OpenFileCount();
  for (int i = 0; i < 100; ++i) {
    QueryRecords records = Records(0x3FF);
    ASSERT_EQ(records.Run(), StatusSuccess) << i;
    DeleteDynamicLeftOvers(&records.out().feeders, &records.out().mediaTypes, &records.out().rollSizes);
  }
  EXPECT_EQ(SettledThreadCount(threads), threads);
  EXPECT_EQ(OpenFileCount(), files);
  EXPECT_FALSE(AnyClientModuleLoaded());
}

// Two printers at two addresses, each a fake controller of its own, queried at the same time.
TEST_F(QueryLifecycle, TwoQueriesAtOnceKeepToTheirOwnController) {
  ControllerAnswers first;
  first.model = "MF7200";
  first.firmware = "first 1.0";
  ControllerAnswers second;
  second.model = "CW3600";
  second.firmware = "second 2.0";
  second.feeders = "[]";
  ControllerScenario firstScenario;
  firstScenario.status = first.Status();
  firstScenario.configuration = first.Configuration();
  ControllerScenario secondScenario;
  secondScenario.status = second.Status();
  secondScenario.configuration = second.Configuration();
  const ControllerPeer firstPeer(firstScenario);
  const ControllerPeer secondPeer(secondScenario);
  ASSERT_EQ(firstPeer.failure(), "");
  ASSERT_EQ(secondPeer.failure(), "");
  winplat::seams::map_port(winplat::net::Transport::tcp, "127.0.0.1", 80, "127.0.0.1", firstPeer.port());
  winplat::seams::map_port(winplat::net::Transport::tcp, "127.0.0.2", 80, "127.0.0.1", secondPeer.port());

  QueryRecords firstRecords = Records(QueryPrinterInfo | QueryFeeders);
  QueryRecords secondRecords(u"127.0.0.2", QueryPrinterInfo | QueryFeeders, 20000);
  SetFieldText(secondRecords.in.networkLibraryName, u"jivfyknet.dll");
  int firstResult = -1;
  int secondResult = -1;
  std::thread firstQuery([&] { firstResult = firstRecords.Run(); });
  std::thread secondQuery([&] { secondResult = secondRecords.Run(); });
  firstQuery.join();
  secondQuery.join();
  EXPECT_EQ(firstResult, StatusSuccess);
  EXPECT_EQ(secondResult, StatusSuccess);
  EXPECT_EQ(firstRecords.out().printerInfo.typeCode, 23);
  EXPECT_EQ(secondRecords.out().printerInfo.typeCode, 16);
  EXPECT_EQ(FieldText(firstRecords.out().printerInfo.controllerVersion), u"first 1.0");
  EXPECT_EQ(FieldText(secondRecords.out().printerInfo.controllerVersion), u"second 2.0");
  EXPECT_EQ(firstRecords.out().feeders.feederTotal, 3);
  EXPECT_EQ(secondRecords.out().feeders.feederTotal, 0);
  EXPECT_EQ(FieldText(secondRecords.out().hostUsed), u"127.0.0.2");
  for (QueryRecords* records : {&firstRecords, &secondRecords})
    DeleteDynamicLeftOvers(&records->out().feeders, &records->out().mediaTypes, &records->out().rollSizes);
}

}  // namespace
}  // namespace backchannel_test
