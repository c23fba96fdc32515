// The x86 query driver through its export: argument and time-out checks, the reachability step with its
// address answer, the paths with their failsafe, the questions in their order and the download after an RPC
// query that found accounting available. The backchannels are scripted.

#include <algorithm>
#include <string>
#include <vector>

#include "scripted_backchannel.h"
#include "testing/loopback_http_server.h"
#include "x86_query_support.h"

namespace x86_test {
namespace {

// Prefixes that pick out the monitor thread's and the driver's ping thread's lines from the trace.
constexpr char16_t kMonitorTrace[] = u"  |--> _Th_1_BackchannelMonitorThread::";
constexpr char16_t kPingTraceOfTheDriver[] = u"    |--> _Th_2.0-BackchannelPingThread::";

// Each test starts with a successful ping and a reset script, with the factory set so every
// backchannel the driver opens is a scripted one that logs its calls. TearDown removes the factory
// and resets the script, so no test sees another's script or log.
class QueryDriver : public X86QueryTest {
 protected:
  void SetUp() override {
    X86QueryTest::SetUp();
    SetPing(StatusSuccess);
    X86Script::Current().Reset();
    SetBackchannelFactory(CreateScriptedX86Backchannel);
  }
  void TearDown() override {
    SetBackchannelFactory(nullptr);
    X86Script::Current().Reset();
  }
  // Returns a copy of the log taken under the script's mutex.
  static std::vector<std::string> Log() {
    X86Script& script = X86Script::Current();
    const std::lock_guard lock(script.mutex);
    return script.log;
  }
};

TEST_F(QueryDriver, TimeOutsOutsideTheirRangeEndWith7BeforeAnyThreadStarts) {
  struct Case {
    std::uint32_t timeoutMs;
    int result;
  };
  // The accepted range is 2000 to 45000 ms inclusive; each bound is tried with the value just
  // outside it.
  for (const Case& c : {Case{1999, StatusTimeout}, Case{2000, StatusSuccess}, Case{45000, StatusSuccess},
                        Case{45001, StatusTimeout}, Case{70000, StatusTimeout}}) {
    SCOPED_TRACE(c.timeoutMs);
    const std::size_t monitorLines = TracedWith(kMonitorTrace).size();
    QueryRecordsX86 records(u"printer.test", 0, c.timeoutMs);
    EXPECT_EQ(records.Run(), c.result);
    // An out-of-range time-out returns before the monitor thread traces anything, so the monitor
    // line count stays unchanged exactly when the result is StatusTimeout.
    EXPECT_EQ(TracedWith(kMonitorTrace).size() == monitorLines, c.result == StatusTimeout);
  }
}

TEST_F(QueryDriver, MissingArgumentsEndWith6) {
  struct Case {
    const char* name;
    void (*spoil)(QueryRecordsX86&);
  };
  // Each case blanks one field. With httpOnly set the RPC library name is still required.
  const Case cases[] = {
      {"empty host", [](QueryRecordsX86& r) { r.host[0] = u'\0'; }},
      {"no RPC library name", [](QueryRecordsX86& r) { r.in.rpcLibraryName[0] = u'\0'; }},
      {"no RPC library name for a download", [](QueryRecordsX86& r) {
         r.in.rpcLibraryName[0] = u'\0';
         r.in.httpOnly = 1;
       }},
      {"no network library name", [](QueryRecordsX86& r) { r.in.networkLibraryName[0] = u'\0'; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QueryRecordsX86 records(u"printer.test", QueryX86PrinterInfo);
    c.spoil(records);
    EXPECT_EQ(records.Run(), StatusFailure);
  }
  QueryRecordsX86 records(u"printer.test", QueryX86PrinterInfo);
  // Null pointers for any of the three arguments end the same way.
  EXPECT_EQ(BackchannelConnection(nullptr, &records.in, &records.out), StatusFailure);
  EXPECT_EQ(BackchannelConnection(records.host, nullptr, &records.out), StatusFailure);
  EXPECT_EQ(BackchannelConnection(records.host, &records.in, nullptr), StatusFailure);
  // None of these queries got as far as opening a backchannel.
  EXPECT_TRUE(Log().empty());
}

TEST_F(QueryDriver, TheReachabilityTestWritesTheAddressAndTheZoneAndUnbracketsTheHost) {
  SetPing(StatusSuccess, "127.0.0.9", "7");
  QueryRecordsX86 records(u"[fe80::1]", 0);
  SetFieldText(records.in.ipv6Zone, u"old");
  SetFieldText(records.in.reachabilityAnswer, u"255.255.255.255");
  EXPECT_EQ(records.Run(), StatusSuccess);
  EXPECT_EQ(records.Host(), u"FE80::1");
  EXPECT_EQ(FieldText(records.in.ipv6Zone), u"7");
  EXPECT_EQ(FieldText(records.in.reachabilityAnswer), u"127.0.0.9");
  // Not link-local: no zone buffer is handed over, and the old zone is cleared.
  QueryRecordsX86 plain(u"printer.test", 0);
  SetFieldText(plain.in.ipv6Zone, u"old");
  EXPECT_EQ(plain.Run(), StatusSuccess);
  EXPECT_EQ(FieldText(plain.in.ipv6Zone), u"");
  EXPECT_EQ(FieldText(plain.in.reachabilityAnswer), u"127.0.0.9");
  // Each call traces the zone it found, or "None" where no zone buffer went along.
  const std::vector<std::string> lines = TracedWith(kPingTraceOfTheDriver);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "DoPingIPV6 returned IPv6ID:7"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "DoPingIPV6 returned IPv6ID:None"), 1);
}

TEST_F(QueryDriver, AQueryWithoutQuestionsEndsWithTheReachabilityCode) {
  // With no question flags the query returns the ping's code as it is, success included, and opens
  // no backchannel.
  for (const int code : {StatusNoHost, StatusOffline, StatusSuccess, StatusNameServiceTemporary}) {
    SCOPED_TRACE(code);
    SetPing(code);
    QueryRecordsX86 records(u"printer.test", 0);
    records.in.httpOnly = 1;
    EXPECT_EQ(records.Run(), code);
  }
  EXPECT_TRUE(Log().empty());
}

TEST_F(QueryDriver, OnlyAFirstWebServiceOpenThatFailedWith2Or6Or7TriesRpc) {
  struct Case {
    int webOpen;
    bool rpcTried;
  };
  // Only a first web open failing with StatusModelNotSupported, StatusFailure or StatusTimeout
  // falls back to RPC, and the query then succeeds. Every other failure is returned unchanged,
  // with no RPC open.
  for (const Case& c : {Case{StatusModelNotSupported, true}, Case{StatusFailure, true}, Case{StatusTimeout, true},
                        Case{StatusNoHost, false}, Case{StatusOffline, false}, Case{StatusProtocolNotSupported, false},
                        Case{StatusRefused, false}}) {
    SCOPED_TRACE(c.webOpen);
    X86Script::Current().Reset();
    X86Script::Current().webOpen = c.webOpen;
    QueryRecordsX86 records(u"printer.test", QueryX86PrinterInfo);
    EXPECT_EQ(records.Run(), c.rpcTried ? StatusSuccess : c.webOpen);
    // The web path flag stays 0 because the web open failed; the RPC flag is set only when RPC was
    // tried and worked.
    EXPECT_EQ(records.in.webServicePathWorked, 0);
    EXPECT_EQ(records.in.rpcPathWorked, c.rpcTried ? 1 : 0);
    const std::vector<std::string> log = Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "web open");
    EXPECT_EQ(log.size() > 1 && log[1] == "rpc open", c.rpcTried);
  }
}

TEST_F(QueryDriver, TheQuestionsRunInTheirOrderAndTypes16And21CountAsAdvancedAccounting) {
  struct Case {
    std::int32_t printerType;
    std::int32_t answer;
    std::int32_t reported;
  };
  // For types 16 and 21, an unknown answer is reported as advanced accounting available, while a
  // definite answer is kept. Type 23 keeps the unknown answer.
  for (const Case& c : {Case{16, AccountingUnknown, AdvancedAccountingAvailable},
                        Case{21, AccountingUnknown, AdvancedAccountingAvailable},
                        Case{21, AccountingNotAvailable, AccountingNotAvailable},
                        Case{23, AccountingUnknown, AccountingUnknown}}) {
    SCOPED_TRACE(c.printerType);
    X86Script::Current().Reset();
    X86Script::Current().printerType = c.printerType;
    X86Script::Current().accountingAnswer = c.answer;
    // Every flag in 0x3FF except the whole download. With webServicePathWorked set, the driver
    // opens the web service and never tries RPC.
    QueryRecordsX86 records(u"printer.test", 0x3FF & ~QueryX86WholeDownload);
    records.in.webServicePathWorked = 1;
    EXPECT_EQ(records.Run(), StatusSuccess);
    EXPECT_EQ(records.out.accountingAvailability, c.reported);
    EXPECT_EQ(records.Host(), u"printer.test");
    EXPECT_EQ(FieldText(records.out.hostUsed), u"printer.test");
    // The questions are asked in this fixed order, and the connection is closed last.
    const std::vector<std::string> expected{"web open",         "GetParkboxStatus",      "IsStampAvailable",
                                            "GetFeedersConfiguration", "GetFinisherStatus", "GetPrinterStatus",
                                            "GetPrinterInformation",   "GetMediaTypeList",
                                            "IsAdvancedAccountingAvailable", "CloseConnection"};
    EXPECT_EQ(Log(), expected);
  }
}

TEST_F(QueryDriver, AnRpcQueryThatFindsAccountingAvailableDownloadsTheTicket) {
  // The server answers for "printer.test", and the header text keeps only the ticket element of
  // the served document.
  winplat::testing::LoopbackHttpServer server;
  server.expose_as("printer.test");
  winplat::testing::HttpReply reply;
  reply.body = "<fields><ticket>t</ticket></fields>";
  server.serve("/servlet/LVDownloadFields", reply);
  struct Case {
    std::int32_t answer;
    bool downloads;
  };
  for (const Case& c : {Case{AccountingAvailable, true}, Case{AccountingNotAvailable, false}}) {
    SCOPED_TRACE(c.answer);
    // The server lives across the cases, so its requests are counted from this case's start.
    const std::size_t before = server.requests().size();
    X86Script::Current().accountingAnswer = c.answer;
    QueryRecordsX86 records(u"printer.test", QueryX86Accounting);
    records.in.rpcPathWorked = 1;
    EXPECT_EQ(records.Run(), StatusSuccess);
    EXPECT_EQ(server.requests().size() - before, c.downloads ? 1u : 0u);
    EXPECT_EQ(TextOf(records.out.headerText), c.downloads ? "<ticket>t</ticket>" : "");
  }
  // A download that fails gives the query its code.
  reply.status = 404;
  // The same path now answers 404. A download that fails turns the RPC query's success into
  // HttpStatusNotOk.
  server.serve("/servlet/LVDownloadFields", reply);
  X86Script::Current().accountingAnswer = AccountingAvailable;
  QueryRecordsX86 records(u"printer.test", QueryX86Accounting);
  records.in.rpcPathWorked = 1;
  EXPECT_EQ(records.Run(), HttpStatusNotOk);
}

}  // namespace
}  // namespace x86_test
