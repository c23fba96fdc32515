// Stopping a query at its time-out while a question waits on a silent loopback peer: an attempt not yet open
// ends without a failsafe, an open connection answers 7 to every later question, the export returns soon after
// the time-out with every thread of the query ended, and a second query running at the same time ends with its
// own result.

#include <chrono>

#include "backchannel_test_support.h"
#include "base/sync.h"
#include "base/threads.h"
#include "base/time.h"
#include "testing/loopback_peers.h"

namespace backchannel_test {
namespace {

using winplat::testing::IdleTcpPort;

constexpr std::uint32_t kTimeoutMs = 2000;
constexpr auto kReturnBound = std::chrono::milliseconds(kTimeoutMs + 1000);

// The log without the interruptions, which the watchdog or the connection thread may send first.
std::vector<std::string> WithoutInterrupts(std::vector<std::string> log) {
  log.erase(std::remove(log.begin(), log.end(), "interrupt"), log.end());
  return log;
}

class QueryStopping : public DriverTest {
 protected:
  // Runs the query; checks that it returned 7 within its bound with the process back to its threads.
  void RunUntilTimeOut(QueryRecords& query) {
    const std::size_t threadsBefore = ThreadCount();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(query.Run(), StatusTimeout);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kReturnBound);
    EXPECT_EQ(SettledThreadCount(threadsBefore), threadsBefore) << "every thread of the query ended before the export returned";
  }

  IdleTcpPort silentPeer_{IdleTcpPort::Kind::never_accepting};
};

TEST_F(QueryStopping, AnAttemptNotYetOpenEndsWithoutFailsafe) {
  SetPing(StatusSuccess);
  Script& script = ScriptOf(u"silent.example");
  script.blockIn = "open";
  script.silentPort = silentPeer_.port();
  QueryRecords query(u"silent.example", 0x3FF, kTimeoutMs);
  RunUntilTimeOut(query);
  EXPECT_EQ(WithoutInterrupts(script.Log()), (std::vector<std::string>{"web open=6"})) << "no RPC attempt followed";
  EXPECT_EQ(query.in.webServicePathWorked, 0);
  EXPECT_EQ(query.in.rpcPathWorked, 0);
  EXPECT_EQ(FieldText(query.out().hostUsed), u"");
  const auto exportLines = TracedWith(u" --> i_BackchannelConnection /w TIMER::");
  EXPECT_NE(std::find(exportLines.begin(), exportLines.end(),
                      "!TIMEOUT REACHED!. Sending daughter thread !TERMINATION SIGNAL!"),
            exportLines.end());
}

TEST_F(QueryStopping, AnOpenConnectionAnswers7ToEveryLaterQuestion) {
  SetPing(StatusSuccess);
  Script& script = ScriptOf(u"silent.example");
  script.blockIn = "GetFeedersConfiguration";
  script.silentPort = silentPeer_.port();
  QueryRecords query(u"silent.example", QueryParkbox | QueryFeeders | QueryFinisher | QueryPrinterInfo, kTimeoutMs);
  RunUntilTimeOut(query);
  const auto log = script.Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "interrupt"), log.end());
  EXPECT_EQ(WithoutInterrupts(log), (std::vector<std::string>{"web open=8", "GetParkboxStatus=8",
                                                              "GetFeedersConfiguration=6", "GetFinisherStatus=7",
                                                              "GetPrinterInformation=7", "close"}));
  EXPECT_EQ(query.in.webServicePathWorked, 1);
  EXPECT_EQ(FieldText(query.out().hostUsed), u"silent.example");
  EXPECT_EQ(query.out().parkbox.parkboxWebDestination, 1) << "what was written before the time-out stays";
  EXPECT_EQ(query.out().feeders.feederTotal, 0) << "the question in flight left its block";
  EXPECT_EQ(query.out().finisherStatus.words[4], 0);

  // Nothing changes in the caller's records afterwards.
  const QueryRecords copy = query;
  Sleep(200);
  EXPECT_EQ(std::memcmp(&copy, &query, sizeof copy), 0);
}

TEST_F(QueryStopping, ASecondQueryEndsWithItsOwnResult) {
  SetPing(StatusSuccess);
  Script& stopped = ScriptOf(u"silent.example");
  stopped.blockIn = "open";
  stopped.silentPort = silentPeer_.port();
  // The second query opens only after the first one has timed out.
  const HANDLE firstEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  Script& other = ScriptOf(u"other.example");
  other.openGate = firstEnded;

  QueryRecords first(u"silent.example", QueryParkbox, kTimeoutMs);
  QueryRecords second(u"other.example", QueryParkbox | QueryFinisher, 20000);
  int secondResult = -1;
  const HANDLE secondThread = CreateThread(
      nullptr, 0,
      [](LPVOID records) -> DWORD { return static_cast<DWORD>(static_cast<QueryRecords*>(records)->Run()); },
      &second, 0, nullptr);
  EXPECT_EQ(first.Run(), StatusTimeout);
  SetEvent(firstEnded);
  ASSERT_EQ(WaitForSingleObject(secondThread, 30000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(secondThread, &code);
  secondResult = static_cast<int>(code);
  CloseHandle(secondThread);
  CloseHandle(firstEnded);

  EXPECT_EQ(secondResult, StatusSuccess);
  EXPECT_EQ(other.Log(), (std::vector<std::string>{"web open=8", "GetParkboxStatus=8", "GetFinisherStatus=8", "close"}))
      << "the other query's watchdog left it alone";
}

}  // namespace
}  // namespace backchannel_test
