// The questions of an open connection: their fixed order, the accounting rule for the web-only printer types,
// what DeleteDynamicLeftOvers frees, the caller's bytes after the 548-byte result record, and a few trace lines
// of each thread.

#include "backchannel_test_support.h"

namespace backchannel_test {
namespace {

using QueryOperations = DriverTest;

// Builds the expected log of a successful query: open, the named questions, then close. Names
// starting with 'S' are logged without a result and the others get "=8". For example,
// "GetParkboxStatus" becomes "GetParkboxStatus=8" while "SetHelperPath" stays as it is.
std::vector<std::string> Successes(std::initializer_list<const char*> names) {
  std::vector<std::string> log = {"web open=8"};
  for (const char* name : names) log.push_back(std::string(name) + (name[0] == 'S' ? "" : "=8"));
  log.push_back("close");
  return log;
}

TEST_F(QueryOperations, FlaggedQuestionsRunInTheirFixedOrder) {
  SetPing(StatusSuccess);
  struct OrderCase {
    std::uint32_t flags;
    std::vector<std::string> log;
  };
  // 0x3FF differs from 0x23F by the bits 0x1C0, which add GetPrinterStatus, GetMediaTypeList and
  // GetRollSizeList at fixed places. 0x400 alone asks nothing between open and close.
  const OrderCase cases[] = {
      {0x23F, Successes({"IsAccountingAvailable", "GetParkboxStatus", "IsStampAvailable", "GetFeedersConfiguration",
                         "GetFinisherStatus", "GetPrinterInformation", "SetInterruptionEventName", "SetHelperPath",
                         "IsAdvancedAccountingAvailable"})},
      {0x3FF, Successes({"IsAccountingAvailable", "GetParkboxStatus", "IsStampAvailable", "GetFeedersConfiguration",
                         "GetFinisherStatus", "GetPrinterStatus", "GetPrinterInformation", "GetMediaTypeList",
                         "GetRollSizeList", "SetInterruptionEventName", "SetHelperPath",
                         "IsAdvancedAccountingAvailable"})},
      {0x400, Successes({})},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.flags);
    // Clears the scripts so each case's log starts empty.
    ScriptBook::Instance().Clear();
    QueryRecords query(u"printer.example", c.flags);
    EXPECT_EQ(query.Run(), StatusSuccess);
    Script& script = ScriptOf(u"printer.example");
    EXPECT_EQ(script.Log(), c.log);
    if (c.flags & QueryAdvancedAccounting) {
      EXPECT_EQ(script.helperPath, u"C:\\bc\\jivfykcom.exe");
      // The query's own event: the stem, then a suffix of its own.
      EXPECT_TRUE(script.eventName.starts_with(u"Local\\Fyk_Connection_interruption-")) << Narrow(script.eventName);
    }
    // Frees the lists the feeder, media-type and roll-size questions allocated, so no case leaks
    // into the sanitizer's report.
    DeleteDynamicLeftOvers(&query.out().feeders, &query.out().mediaTypes, &query.out().rollSizes);
  }
}

TEST_F(QueryOperations, EachQuestionsResultReplacesTheLastOne) {
  SetPing(StatusSuccess);
  ScriptOf(u"printer.example").operationResult = StatusFailure;
  // Both flagged questions are scripted to fail with 6, and the query returns the last one's
  // result.
  QueryRecords query(u"printer.example", QueryParkbox | QueryFinisher);
  EXPECT_EQ(query.Run(), StatusFailure) << "a failing question does not stop the later ones";
  EXPECT_EQ(ScriptOf(u"printer.example").Log(), (std::vector<std::string>{"web open=8", "GetParkboxStatus=6",
                                                                           "GetFinisherStatus=6", "close"}));
}

TEST_F(QueryOperations, WebOnlyPrinterTypesSkipTheAccountingQuestions) {
  SetPing(StatusSuccess);
  struct AccountingCase {
    std::uint32_t flags;
    int callersType;    // OUT+192 before the query
    int detectedType;   // what the printer information reports
    bool asksAccounting;
    bool asksAdvanced;
  };
  std::vector<AccountingCase> cases;
  // The five types on which the accounting questions are skipped. Types 5 and 22 further down are
  // asked.
  for (const int type : {16, 21, 23, 24, 25}) {
    // Before operation 1 the caller's type counts; before operation 10 the detected one, when flagged.
    cases.push_back({QueryAccounting, type, 0, false, false});
    // With printer information flagged, IsAccountingAvailable is still asked, because it runs
    // before the printer information and only sees the caller's 0.
    cases.push_back({QueryAccounting | QueryPrinterInfo, 0, type, true, false});
    cases.push_back({QueryAdvancedAccounting, type, 0, false, false});
    // Here the detected type replaces the caller's 0 before IsAdvancedAccountingAvailable, so that
    // question is skipped.
    cases.push_back({QueryAdvancedAccounting | QueryPrinterInfo, 0, type, false, false});
    // The reverse case: a web-only caller's type is overwritten by the detected 5, so the advanced
    // question is asked.
    cases.push_back({QueryAdvancedAccounting | QueryPrinterInfo, type, 5, false, true});
  }
  cases.push_back({QueryAccounting | QueryAdvancedAccounting, 5, 0, true, true});
  cases.push_back({QueryAccounting | QueryAdvancedAccounting, 22, 0, true, true});
  for (const AccountingCase& c : cases) {
    SCOPED_TRACE("flags " + std::to_string(c.flags) + ", caller's type " + std::to_string(c.callersType) +
                 ", detected " + std::to_string(c.detectedType));
    ScriptBook::Instance().Clear();
    ScriptOf(u"printer.example").printerInfoType = c.detectedType;
    QueryRecords query(u"printer.example", c.flags);
    // Sets the caller's type in the result record before the query; this is the type the checks
    // see until printer information arrives.
    query.out().printerInfo.typeCode = c.callersType;
    EXPECT_EQ(query.Run(), StatusSuccess);
    const auto log = ScriptOf(u"printer.example").Log();
    // Matches only the "=8" form, so a question counts as asked when it logged success.
    const auto asked = [&log](const char* name) {
      return std::find(log.begin(), log.end(), std::string(name) + "=8") != log.end();
    };
    EXPECT_EQ(asked("IsAccountingAvailable"), c.asksAccounting);
    EXPECT_EQ(asked("IsAdvancedAccountingAvailable"), c.asksAdvanced);
    const AccountingBlock& accounting = query.out().accounting;
    // The scripted questions write 5; a skipped one leaves 1.
    if (c.flags & QueryAccounting) {
      EXPECT_EQ(accounting.accountingAvailable, c.asksAccounting ? 5 : 1);
    }
    if (c.flags & QueryAdvancedAccounting) {
      EXPECT_EQ(accounting.advancedAccounting, c.asksAdvanced ? 5 : 1);
    }
    // A skipped advanced question also skips SetHelperPath, while SetInterruptionEventName still
    // runs once.
    if (!c.asksAdvanced && (c.flags & QueryAdvancedAccounting)) {
      EXPECT_EQ(std::count(log.begin(), log.end(), "SetHelperPath"), 0);
      EXPECT_EQ(std::count(log.begin(), log.end(), "SetInterruptionEventName"), 1);
    }
  }
}

TEST_F(QueryOperations, DeleteDynamicLeftOversFreesWhatTheQuestionsAllocated) {
  SetPing(StatusSuccess);
  QueryRecords query(u"printer.example", QueryFeeders | QueryMediaTypes | QueryRollSizes);
  ASSERT_EQ(query.Run(), StatusSuccess);
  BackchannelConnectionOut& out = query.out();
  // The scripted questions fill two feeders, three media types and two roll sizes, all of them
  // allocated.
  ASSERT_EQ(out.feeders.feederTotal, 2);
  ASSERT_NE(out.feeders.feederEntries.get(), nullptr);
  ASSERT_EQ(out.mediaTypes.count, 3);
  ASSERT_EQ(out.rollSizes.count, 2);
  // The sanitizer's leak check tells whether all of it was freed.
  for (int call = 0; call < 2; ++call) {
    SCOPED_TRACE(call == 0 ? "first call" : "second call: nothing left to free");
    // The second round calls again on blocks already freed, which must leave them zeroed and free
    // nothing twice.
    DeleteDynamicLeftOvers(&out.feeders, &out.mediaTypes, &out.rollSizes);
    // The feeder block must equal a value-initialised O_CFeedConfig byte for byte, counts and
    // array pointer alike.
    const O_CFeedConfig emptyFeeders{};
    EXPECT_EQ(std::memcmp(&out.feeders, &emptyFeeders, sizeof emptyFeeders), 0);
    EXPECT_EQ(out.mediaTypes.count, 0);
    EXPECT_EQ(out.mediaTypes.entries.get(), nullptr);
    EXPECT_EQ(out.rollSizes.count, 0);
    EXPECT_EQ(out.rollSizes.entries.get(), nullptr);
  }
}

TEST_F(QueryOperations, DeleteDynamicLeftOversOnUnfilledBlocksFreesNothing) {
  BackchannelConnectionOut out;
  InitialiseOut(out);
  // Freshly initialised blocks hold nothing to free, so the whole result record stays identical to
  // a second initialised one.
  DeleteDynamicLeftOvers(&out.feeders, &out.mediaTypes, &out.rollSizes);
  BackchannelConnectionOut initial;
  InitialiseOut(initial);
  EXPECT_EQ(std::memcmp(&out, &initial, sizeof out), 0);
  // Null pointers for all three blocks are accepted.
  DeleteDynamicLeftOvers(nullptr, nullptr, nullptr);
  // A feeder block with counts but no array is left empty, its counts cleared.
  out.feeders.rolls = 2;
  out.feeders.feederTotal = 2;
  // Only the feeder block is passed, with the other two null, so each block is handled on its own.
  DeleteDynamicLeftOvers(&out.feeders, nullptr, nullptr);
  EXPECT_EQ(out.feeders.rolls, 0);
  EXPECT_EQ(out.feeders.feederTotal, 0);
}

TEST_F(QueryOperations, TheBytesAfterTheResultRecordStayTheCallers) {
  SetPing(StatusSuccess);
  ScriptOf(u"printer.example").printerInfoType = 7;
  QueryRecords query(u"printer.example", 0x3FF);
  ASSERT_EQ(query.Run(), StatusSuccess);
  // The canary sits right after the result record, so matching kCanary shows no question wrote
  // past the record.
  EXPECT_EQ(query.canary(), kCanary);
  EXPECT_EQ(FieldText(query.out().hostUsed), u"printer.example");
  EXPECT_EQ(query.out().stampAvailable, 1);
  DeleteDynamicLeftOvers(&query.out().feeders, &query.out().mediaTypes, &query.out().rollSizes);
}

TEST_F(QueryOperations, EachThreadTracesItsSteps) {
  SetPing(StatusSuccess);
  QueryRecords query(u"printer.example", QueryParkbox);
  ASSERT_EQ(query.Run(), StatusSuccess);
  // TracedWith strips each thread's prefix, so these checks compare whole messages exactly as
  // traced.
  const auto contains = [](const std::vector<std::string>& lines, const char* line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  // There is one prefix per thread: the export's timer, the monitor, and under it the ping,
  // connection and watchdog threads. Each list must contain its key steps.
  const auto exportLines = TracedWith(u" --> i_BackchannelConnection /w TIMER::");
  EXPECT_TRUE(contains(exportLines, "ENTERING"));
  EXPECT_TRUE(contains(exportLines, "End of connection BEFORE reaching TIMEOUT"));
  EXPECT_TRUE(contains(exportLines, "Connection successful"));
  const auto monitorLines = TracedWith(u"  |--> _Th_1_BackchannelMonitorThread::");
  EXPECT_TRUE(contains(monitorLines, "PING successful"));
  EXPECT_TRUE(contains(monitorLines, "WAITING for both BackchannelConnectionThead and WatchDog"));
  const auto pingLines = TracedWith(u"    |--> _Th_2.0-BackchannelPingThread::");
  EXPECT_TRUE(contains(pingLines, "Loading .NET library succeeded."));
  EXPECT_TRUE(contains(pingLines, "Invoking DoPingIPV6"));
  const auto connectionLines = TracedWith(u"    |--> _Th_2.1-BackchannelConnectionThread::");
  EXPECT_TRUE(contains(connectionLines, "instantiation of an ULVO-typed BackchannelInterface object on heap"));
  EXPECT_TRUE(contains(connectionLines, "Opening connection successful..."));
  EXPECT_TRUE(contains(connectionLines,
                       "Attempt access to ConnectionCS - Destruction of the conneciton object ON GOING"));
  const auto watchdogLines = TracedWith(u"    |--> _Th_2.2-WatchDogThread::");
  EXPECT_TRUE(contains(watchdogLines, "IN WAITING FOR EITHER TERMINATION_SIGNAL OR BACKCHANNEL CONNECTION COMPLETION"));
  EXPECT_TRUE(contains(watchdogLines, "received notification of Backchannel connection termination"));
}

}  // namespace
}  // namespace backchannel_test
