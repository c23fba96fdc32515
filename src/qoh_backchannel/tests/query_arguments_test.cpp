// The export's checks before a query runs: arguments and file names refused with 6, time-outs outside 2000 to
// 70000 refused with 7 before any thread starts, and the folder of the component put in an empty module folder.

#include "backchannel_test_support.h"

namespace backchannel_test {
namespace {

using QueryArguments = DriverTest;

// One refused call. spoil empties a text field of an otherwise valid record, and the three flags
// replace the host, parameter or result pointer with null.
struct ArgumentCase {
  const char* name;
  void (*spoil)(QueryRecords&);
  bool nullHost;
  bool nullIn;
  bool nullOut;
};

TEST_F(QueryArguments, MissingArgumentsAndFileNamesAreRefusedWith6) {
  const ArgumentCase cases[] = {
      {"null host", [](QueryRecords&) {}, true, false, false},
      {"empty host", [](QueryRecords& q) { q.host[0] = u'\0'; }, false, false, false},
      {"null parameter record", [](QueryRecords&) {}, false, true, false},
      {"null result record", [](QueryRecords&) {}, false, false, true},
      {"empty RPC library name", [](QueryRecords& q) { q.in.rpcLibraryName[0] = u'\0'; }, false, false, false},
      {"empty network library name", [](QueryRecords& q) { q.in.networkLibraryName[0] = u'\0'; }, false, false,
       false},
      {"empty helper program name", [](QueryRecords& q) { q.in.helperProgramName[0] = u'\0'; }, false, false,
       false},
  };
  SetPing(StatusSuccess);
  for (const ArgumentCase& c : cases) {
    SCOPED_TRACE(c.name);
    QueryRecords query(u"printer.example", QueryPrinterInfo);
    c.spoil(query);
    // A byte copy of the parameter record, compared afterwards to show that a refused call writes
    // nothing into it.
    const BackchannelConnectionIn inBefore = query.in;
    // Calls the export directly so each pointer can be passed as null.
    EXPECT_EQ(BackchannelConnection(c.nullHost ? nullptr : query.host, c.nullIn ? nullptr : &query.in,
                                    c.nullOut ? nullptr : &query.out()),
              StatusFailure);
    EXPECT_EQ(std::memcmp(&inBefore, &query.in, sizeof inBefore), 0);
  }
  EXPECT_TRUE(PingCalls().empty()) << "no reachability test ran";
  EXPECT_TRUE(ScriptOf(u"printer.example").hosts.empty()) << "no connection was tried";
}

TEST_F(QueryArguments, TimeOutsOutsideTheirRangeGive7WithoutAThread) {
  struct TimeoutCase {
    std::uint32_t timeoutMs;
    int result;
    const char* trace;  // the time-out check's line; null when the query runs
  };
  // The range is inclusive. 1999 and 0 are too small and 70001 and 0xFFFFFFFF too big, while 2000
  // and 70000 run the query and return the scripted StatusOffline.
  const TimeoutCase cases[] = {
      {1999, StatusTimeout, "Exiting -- TIMEOUT too SMALL"},
      {0, StatusTimeout, "Exiting -- TIMEOUT too SMALL"},
      {70001, StatusTimeout, "Exiting -- TIMEOUT too BIG"},
      {0xFFFFFFFFu, StatusTimeout, "Exiting -- TIMEOUT too BIG"},
      {2000, StatusOffline, nullptr},
      {70000, StatusOffline, nullptr},
  };
  SetPing(StatusOffline);
  for (const TimeoutCase& c : cases) {
    SCOPED_TRACE(c.timeoutMs);
    // The host is bracketed so that a query which ran is visible: it rewrites the host to
    // "FE80::A%2", while a refused one leaves it as given.
    QueryRecords query(u"[fe80::a%2]", 0, c.timeoutMs);
    const std::size_t callsBefore = PingCalls().size();
    const std::size_t threadsBefore = ThreadCount();
    const std::size_t tracedBefore = winplat::trace::read_all().size();
    EXPECT_EQ(query.Run(), c.result);
    // Neither a refused nor a running query leaves a thread behind.
    EXPECT_EQ(SettledThreadCount(threadsBefore), threadsBefore);
    const auto traced = winplat::trace::read_all();
    if (c.trace) {
      EXPECT_EQ(PingCalls().size(), callsBefore) << "no reachability test ran";
      EXPECT_EQ(query.Host(), u"[fe80::a%2]") << "the host buffer stays untouched";
      // A refusal adds exactly two trace lines, the last being the range check's message under the
      // export's TIMER prefix.
      ASSERT_EQ(traced.size(), tracedBefore + 2);
      EXPECT_EQ(Narrow(traced.back()), std::string(" -----> 1.BackchannelConnection /w TIMER::") + c.trace);
    } else {
      EXPECT_EQ(PingCalls().size(), callsBefore + 1);
      EXPECT_EQ(query.Host(), u"FE80::A%2") << "the query ran and rewrote the host";
    }
  }
}

TEST_F(QueryArguments, AnEmptyModuleFolderBecomesTheComponentsOwn) {
  SetPing(StatusOffline);
  QueryRecords query(u"printer.example");
  // Blanking the first character empties the folder, which the export then fills.
  query.in.moduleFolder[0] = u'\0';
  EXPECT_EQ(query.Run(), StatusSuccess) << "no reachability DLL in that folder: the host counts as reachable";
  const std::u16string folder = FieldText(query.in.moduleFolder);
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), u'\\');
  // The expected folder is the test executable's directory in Windows form with a trailing
  // backslash.
  EXPECT_EQ(folder, winplat::to_windows_path(fs::canonical("/proc/self/exe").parent_path()) + u"\\")
      << "the folder of the module that holds the component's code";
}

}  // namespace
}  // namespace backchannel_test
