// The reachability step of a query: the reachability DLL named in the parameter record (a missing one lets the
// query go on), the host it receives and gives back, the zone buffer for link-local hosts only, and on Windows
// 2000 the down-level ping through the system's icmp.dll with the name-service errors of the hosts map.

#include "backchannel_test_support.h"
#include "base/seams.h"
#include "base/system_modules.h"
#include "driver/query_context.h"
#include "driver/query_threads.h"
#include "net/icmpapi.h"
#include "net/network_seams.h"

namespace backchannel_test {
namespace {

// Fixture for the reachability tests. PingLines keeps only the lines traced under the ping
// thread's own prefix, so the assertions compare bare messages.
class PingThread : public DriverTest {
 protected:
  // The ping thread's lines without their prefix.
  static std::vector<std::string> PingLines() { return TracedWith(u"    |--> _Th_2.0-BackchannelPingThread::"); }
};

TEST_F(PingThread, AMissingReachabilityDllOrExportLetsTheQueryGoOn) {
  // A scripted StatusOffline ends any query that asks the reachability DLL, so a successful run
  // that reaches "web open" shows the DLL was never asked.
  SetPing(StatusOffline);
  struct MissingCase {
    const char16_t* library;
    const char* lastLine;  // the whole line
  };
  const MissingCase cases[] = {
      {u"absent.dll", " -----> 2.1-BackchannelPingThread::TERMINATION and CLEANING"},
      {u"pingnone.dll", "    |--> _Th_2.0-BackchannelPingThread::TERMINATION and CLEANING"},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(Narrow(c.library));
    // Cleared in each round so the connection log checked below holds only this case's calls.
    ScriptBook::Instance().Clear();
    QueryRecords query(u"printer.example");
    // Replaces the default reachability library name with one that cannot be used.
    SetFieldText(query.in.networkLibraryName, c.library);
    EXPECT_EQ(query.Run(), StatusSuccess);
    EXPECT_EQ(ScriptOf(u"printer.example").Log(), (std::vector<std::string>{"web open=8", "close"}));
    EXPECT_TRUE(PingCalls().empty());
    std::vector<std::string> ping;
    // Filters the raw trace on "PingThread::" rather than going through PingLines, because the two
    // cases end with the TERMINATION line under different prefixes.
    for (const auto& line : winplat::trace::read_all()) {
      if (line.find(u"PingThread::") != std::u16string::npos) ping.push_back(Narrow(line));
    }
    ASSERT_FALSE(ping.empty());
    // Only the final line differs. For absent.dll it carries the " -----> 2.1-" prefix; for
    // pingnone.dll it carries the thread's usual prefix.
    EXPECT_EQ(ping.back(), c.lastLine);
  }
}

TEST_F(PingThread, BracketsGoAndLinkLocalHostsGetTheZoneBuffer) {
  struct HostCase {
    std::u16string host;
    std::u16string sent;  // what the reachability DLL received, and the caller gets back
    bool zoneBuffer;
    std::u16string connectionHost;
  };
  // Worked cases use the scripted zone "7". "[fe80::1]" loses its brackets, is upper-cased to
  // "FE80::1", gets the zone buffer and connects to "FE80::1%7". "fe80::1%4" keeps its own zone
  // and still gets "%7" appended. The global "[2001:db8::1]" is only unbracketed and upper-cased.
  // "[fe80::1]x" has text after the bracket, so it passes unchanged with no zone. Mixed-case
  // "Fe80:0::2" counts as link-local but keeps its spelling.
  const HostCase cases[] = {
      {u"[fe80::1]", u"FE80::1", true, u"FE80::1%7"},
      {u"fe80::1%4", u"fe80::1%4", true, u"fe80::1%4%7"},
      {u"[2001:db8::1]", u"2001:DB8::1", false, u"2001:DB8::1"},
      {u"printer.example", u"printer.example", false, u"printer.example"},
      {u"[fe80::1]x", u"[fe80::1]x", false, u"[fe80::1]x"},
      {u"Fe80:0::2", u"Fe80:0::2", true, u"Fe80:0::2%7"},
  };
  // The second argument is the zone the scripted DLL writes back. It appears in ipv6Zone and as
  // the "%7" suffix of the connection host.
  SetPing(StatusSuccess, "7");
  for (const HostCase& c : cases) {
    SCOPED_TRACE(Narrow(c.host));
    QueryRecords query(c.host);
    const std::size_t calls = PingCalls().size();
    EXPECT_EQ(query.Run(), StatusSuccess);
    // Exactly one reachability call per query, recorded as "host|flag", where the flag tells
    // whether a zone buffer was passed.
    ASSERT_EQ(PingCalls().size(), calls + 1);
    EXPECT_EQ(PingCalls().back(), Narrow(c.sent) + "|" + (c.zoneBuffer ? "1" : "0"));
    EXPECT_EQ(query.Host(), c.sent);
    EXPECT_EQ(FieldText(query.in.ipv6Zone), c.zoneBuffer ? u"7" : u"");
    // The script keyed by the zoned host received the single connection, so the zone reaches the
    // connection but not query.Host().
    EXPECT_EQ(ScriptOf(c.connectionHost).hosts.size(), 1u) << "the connection goes to the host with its zone";
  }
}

// Runs every query under a version 5.0 profile, where the ping thread pings down-level instead of
// asking the reachability DLL.
class DownLevelPing : public PingThread {
 protected:
  void SetUp() override {
    PingThread::SetUp();
    winplat::seams::OsProfile windows2000;
    windows2000.major = 5;
    windows2000.minor = 0;
    winplat::seams::set_os_profile(windows2000);
    SetPing(StatusOffline);  // never asked: the reachability DLL is not used on Windows 2000
  }
  // Checked after each test, so any call into the reachability DLL under the 5.0 profile fails it.
  void TearDown() override {
    EXPECT_TRUE(PingCalls().empty());
    PingThread::TearDown();
  }
};

TEST_F(DownLevelPing, NameServiceErrorsOfTheHostsMap) {
  struct ErrorCase {
    int winsockError;
    int result;
  };
  // Pairs of a Winsock error from name resolution and the code the ping thread returns. Several
  // errors share a code, and only 11001 gives 0.
  const ErrorCase cases[] = {{11001, 0},  {11002, 12}, {11003, 12}, {11004, 12}, {8, 13},    {10055, 13},
                             {10106, 13}, {10050, 14}, {10053, 14}, {10091, 14}, {10061, 1}, {10064, 1},
                             {10101, 1},  {10013, 8}};
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.winsockError);
    const std::string name = "failing" + std::to_string(c.winsockError) + ".example";
    // Makes resolution of this name fail with the given error. Each case gets its own name, so
    // earlier failures do not carry over.
    winplat::seams::fail_host(name, c.winsockError);
    // The test's own status, from the thread routine run on this thread.
    QueryRecords records(Wide(name));
    // Only host, in and out are filled; the rest of the context keeps its defaults.
    QueryContext context;
    SetFieldText(context.host, records.Host());
    context.in = &records.in;
    context.out = &records.out();
    EXPECT_EQ(BackchannelPingThread(&context), static_cast<DWORD>(c.result));
    // A query ends with 0 and 1; it goes on to the connection with the others.
    QueryRecords query(Wide(name));
    const int result = query.Run();
    const bool ends = c.result == StatusNoHost || c.result == StatusOffline;
    EXPECT_EQ(result, ends ? c.result : StatusSuccess);
    // An ending code leaves the connection log empty. Any other code lets the query connect and
    // succeed.
    EXPECT_EQ(ScriptOf(Wide(name)).Log().empty(), ends);
  }
  QueryRecords unknown(u"unknown.example");
  EXPECT_EQ(unknown.Run(), StatusNoHost);
  // Each case runs the ping thread twice, once directly and once inside the query, and
  // unknown.example adds one more run. With 14 cases that is 29 of each line, so every failing
  // name, whatever its error, logs both the down-level fallback and the DNS-table message.
  const auto lines = PingLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Invoking DoPingIPV6 FAILED - Running downlevel PING"),
            2 * static_cast<long>(std::size(cases)) + 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "hostname is not listed in the DNS table: fake hostname apparently"),
            2 * static_cast<long>(std::size(cases)) + 1);
}

TEST_F(DownLevelPing, TheLoopbackAnswersThroughTheSystemsIcmpDll) {
  // Skips where the machine refuses an ICMP socket, since this test sends real echoes.
  if (IcmpCreateFile() == INVALID_HANDLE_VALUE) GTEST_SKIP() << "this machine allows no ICMP socket";
  // Maps a name to the loopback address, so resolution is exercised alongside the literal address.
  winplat::seams::map_host("loopback.example", {"127.0.0.1"});
  for (const char16_t* host : {u"127.0.0.1", u"loopback.example"}) {
    SCOPED_TRACE(Narrow(host));
    QueryRecords query(host);
    EXPECT_EQ(query.Run(), StatusSuccess);
    EXPECT_EQ(ScriptOf(host).Log(), (std::vector<std::string>{"web open=8", "close"}));
  }
  // A reachable host ends the thread with the plain TERMINATION line rather than an "assuming PING
  // successful" line.
  EXPECT_EQ(PingLines().back(), "TERMINATION and CLEANING");
}

TEST_F(DownLevelPing, AMissingIcmpDllOrEntryCountsTheHostAsReachable) {
  struct SeamCase {
    const char* entry;  // null: the whole module
    const char* lastLine;
  };
  const SeamCase cases[] = {
      {nullptr, "TERMINATION and CLEANING"},
      {"IcmpCreateFile", "Failed to entry point IcmpCreateFile - assuming PING successful(!)"},
      {"IcmpSendEcho", "Failed to entry point IcmpSendEcho - assuming PING successful(!)"},
      {"IcmpCloseHandle", "Failed to entry point IcmpCloseHandle - assuming PING successful(!)"},
  };
  for (const SeamCase& c : cases) {
    SCOPED_TRACE(c.entry ? c.entry : "icmp.dll");
    // true removes the module or a single export, and the matching false call at the end of the
    // round restores it, so each case lacks only its own piece.
    if (c.entry) {
      winplat::seams::remove_system_module_entry(u"icmp.dll", c.entry, true);
    } else {
      winplat::seams::remove_system_module(u"icmp.dll", true);
    }
    ScriptBook::Instance().Clear();
    QueryRecords query(u"10.255.255.1");
    EXPECT_EQ(query.Run(), StatusSuccess);
    EXPECT_EQ(ScriptOf(u"10.255.255.1").Log(), (std::vector<std::string>{"web open=8", "close"}));
    // A missing export traces its name and the assumption of success as the thread's last line. A
    // missing module ends with the plain TERMINATION line.
    EXPECT_EQ(PingLines().back(), c.lastLine);
    if (c.entry) {
      winplat::seams::remove_system_module_entry(u"icmp.dll", c.entry, false);
    } else {
      winplat::seams::remove_system_module(u"icmp.dll", false);
    }
  }
}

}  // namespace
}  // namespace backchannel_test
