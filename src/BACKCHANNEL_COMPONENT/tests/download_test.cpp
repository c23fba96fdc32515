// The download of the accounting field definitions alone (the HTTP-only mode) against a loopback HTTP server
// that plays the controller "printer.test".

#include <chrono>
#include <cstring>
#include <string>

#include "base/heap_seams.h"
#include "testing/loopback_http_server.h"
#include "testing/network_namespace.h"
#include "x86_query_support.h"

namespace x86_test {
namespace {

using winplat::testing::HttpReply;
using winplat::testing::LoopbackHttpServer;

constexpr char kPath[] = "/servlet/LVDownloadFields";
constexpr char16_t kHttpTrace[] = u" -+-+-+-> CHTTPBackchannel::";

// A download query: the whole text, or the ticket element only.
struct DownloadQuery : QueryRecordsX86 {
  explicit DownloadQuery(bool whole, std::uint32_t timeoutMs = 10000)
      : QueryRecordsX86(u"printer.test", whole ? QueryX86WholeDownload : QueryX86Accounting, timeoutMs) {
    in.httpOnly = 1;
  }
};

class Download : public X86QueryTest {
 protected:
  void SetUp() override {
    X86QueryTest::SetUp();
    SetPing(StatusSuccess);
    server_.expose_as("printer.test");
  }

  LoopbackHttpServer server_;
};

// 1000 bytes before the ticket, which ends inside the third 500-byte block, and more after it.
std::string DocumentWithTicket() {
  return std::string(1000, 'a') + "<fields><ticket><field id=\"1\"/></ticket>" + std::string(1100, 'z');
}

TEST_F(Download, AHeaderDownloadKeepsTheTicketElementAndStopsAtTheBlockThatCompletesIt) {
  HttpReply reply;
  reply.body = DocumentWithTicket();
  // Nothing comes after the third block: reading on would wait until the query's time ran out.
  reply.fault = HttpReply::Fault::stall_mid_body;
  reply.fault_offset = 1500;
  server_.serve(kPath, reply);
  DownloadQuery records(false);
  EXPECT_EQ(records.Run(), HttpDone);
  EXPECT_EQ(TextOf(records.out.headerText), "<ticket><field id=\"1\"/></ticket>");
  EXPECT_EQ(records.out.headerLength, 32);
  EXPECT_EQ(records.out.configurationText, 0u);
  const std::vector<std::string> lines = TracedWith(kHttpTrace);
  const auto blocks = std::count(lines.begin(), lines.end(), "Accessing Critical section for Block reading");
  EXPECT_GE(blocks, 3);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Releasing Critical section on break"), 0);
  const auto requests = server_.requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& request = requests[0];
  EXPECT_EQ(request.target, kPath);
  EXPECT_EQ(request.header("Accept"), "text/*");
  EXPECT_EQ(request.header("User-Agent"), "JivFyk");
  EXPECT_EQ(request.header("Host"), "printer.test");
}

TEST_F(Download, AConfigurationDownloadKeepsTheWholeTextAndItsStamp) {
  HttpReply reply;
  reply.body = DocumentWithTicket() + std::string(20000, 'q');
  reply.last_modified = std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
  server_.serve(kPath, reply);
  DownloadQuery records(true);
  EXPECT_EQ(records.Run(), HttpDone);
  EXPECT_EQ(TextOf(records.out.configurationText), reply.body);
  EXPECT_EQ(records.out.configurationLength, static_cast<std::int32_t>(reply.body.size()));
  // 2023-11-14 22:13:20 UTC in 100 ns steps since 1601.
  const std::uint64_t stamp = (std::uint64_t{records.out.textStampHigh} << 32) | records.out.textStampLow;
  EXPECT_EQ(stamp, (1700000000ull + 11644473600ull) * 10000000ull);
  EXPECT_EQ(records.out.headerText, 0u);
}

TEST_F(Download, ASecondDownloadWithTheReturnedStampChangesNothing) {
  HttpReply reply;
  reply.body = "<ticket>one</ticket>";
  reply.last_modified = std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
  server_.serve(kPath, reply);
  DownloadQuery records(true);
  ASSERT_EQ(records.Run(), HttpDone);
  const BackchannelConnectionOutX86 before = records.out;
  EXPECT_EQ(records.Run(), HttpNotChanged);
  EXPECT_EQ(std::memcmp(&before, &records.out, sizeof before), 0);
  EXPECT_EQ(TextOf(records.out.configurationText), "<ticket>one</ticket>");
}

// While it lives, the process heap has no block for a copy of a downloaded text.
class NoHeapForTheDownloadedText {
 public:
  explicit NoHeapForTheDownloadedText(std::size_t textBytes) { winplat::memory::fail_heap_blocks_from(textBytes); }
  ~NoHeapForTheDownloadedText() { winplat::memory::fail_heap_blocks_from(0); }
  NoHeapForTheDownloadedText(const NoHeapForTheDownloadedText&) = delete;
  NoHeapForTheDownloadedText& operator=(const NoHeapForTheDownloadedText&) = delete;
};

TEST_F(Download, TheStampGoesToTheRecordOnlyWithItsText) {
  HttpReply reply;
  reply.body = DocumentWithTicket() + std::string(60000, 'q');
  reply.last_modified = std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
  server_.serve(kPath, reply);
  DownloadQuery records(true);
  // No block for the copy of the text: the download fails, and the record takes neither text nor stamp.
  {
    const NoHeapForTheDownloadedText noCopy(reply.body.size());
    EXPECT_EQ(records.Run(), HttpSendFailed);
  }
  EXPECT_EQ(records.out.configurationText, 0u);
  EXPECT_EQ(records.out.configurationLength, 0);
  EXPECT_EQ(records.out.textStampLow | records.out.textStampHigh, 0u);
  // The record holds no text, so the next download of the same document brings it.
  EXPECT_EQ(records.Run(), HttpDone);
  EXPECT_EQ(records.out.configurationLength, static_cast<std::int32_t>(reply.body.size()));
  EXPECT_TRUE(TextOf(records.out.configurationText) == reply.body) << "the whole text";
  EXPECT_NE(records.out.textStampLow | records.out.textStampHigh, 0u);
}

TEST_F(Download, AnEmptyBodyLeavesTheTextThatWasThere) {
  server_.serve(kPath, HttpReply{});
  DownloadQuery records(true);
  ASSERT_TRUE(ReplaceText(records.out.configurationText, "held", 4));
  const AddressWord held = records.out.configurationText;
  EXPECT_EQ(records.Run(), HttpDone);
  EXPECT_EQ(records.out.configurationText, held);
  EXPECT_EQ(TextOf(held), "held");
  EXPECT_EQ(records.out.configurationLength, 0);
}

TEST_F(Download, AnswersOtherThan200AndBrokenTransfersWriteNothing) {
  struct Case {
    const char* name;
    int status;
    HttpReply::Fault fault;
    int result;
  };
  const Case cases[] = {
      {"not found", 404, HttpReply::Fault::none, HttpStatusNotOk},
      {"server error", 500, HttpReply::Fault::none, HttpStatusNotOk},
      {"connection closed mid-body", 200, HttpReply::Fault::close_mid_body, HttpSendFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpReply reply;
    reply.status = c.status;
    reply.body = DocumentWithTicket();
    reply.fault = c.fault;
    reply.fault_offset = 700;
    server_.serve(kPath, reply);
    DownloadQuery records(true);
    EXPECT_EQ(records.Run(), c.result);
    EXPECT_EQ(records.out.configurationText, 0u);
    EXPECT_EQ(records.out.configurationLength, 0);
    EXPECT_EQ(records.out.textStampLow | records.out.textStampHigh, 0u);
  }
}

TEST_F(Download, ABodyBeyond16MiBIsCutOffAndWritesNothing) {
  HttpReply reply;
  reply.body = std::string((std::size_t{16} << 20) + 8192, 'x');
  reply.framing = HttpReply::Framing::chunked;
  server_.serve(kPath, reply);
  for (const bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "configuration" : "header");
    // The longest time-out a query takes: the header download reads the 16 MiB in blocks of 500 bytes.
    DownloadQuery records(whole, 45000);
    EXPECT_EQ(records.Run(), HttpSendFailed);
    EXPECT_EQ(records.out.configurationText | records.out.headerText, 0u);
    EXPECT_EQ(records.out.configurationLength | records.out.headerLength, 0);
    EXPECT_EQ(records.out.textStampLow | records.out.textStampHigh, 0u);
  }
}

TEST_F(Download, ADownloadThatOutlivesTheTimeOutEndsWith7AndWritesNoText) {
  HttpReply reply;
  reply.body = DocumentWithTicket();
  reply.fault = HttpReply::Fault::stall_mid_body;
  reply.fault_offset = 700;
  server_.serve(kPath, reply);
  DownloadQuery records(false, 2000);
  EXPECT_EQ(records.Run(), StatusTimeout);
  EXPECT_EQ(records.out.headerText, 0u);
  EXPECT_EQ(records.out.headerLength, 0);
}

TEST_F(Download, AnEmptyHostIsRefusedBeforeAnyRequest) {
  DownloadQuery records(true);
  records.host[0] = u'\0';
  EXPECT_EQ(records.Run(), StatusFailure);
  EXPECT_TRUE(server_.requests().empty());
}

// The zone the reachability test found picks the interface a link-local controller is reached by; the Host
// header never hears of it. Without the zone nothing is reached.
TEST_F(Download, ALinkLocalControllerIsReachedThroughTheZoneOfTheReachabilityTest) {
  const auto report = winplat::testing::run_namespace_peer("x86_link_local_peer", "link-local", root() / "report");
  if (!report) GTEST_SKIP() << winplat::testing::kNamespaceNeedsRoot;
  ASSERT_EQ(report->size(), 3u);
  using Words = std::vector<std::string>;
  EXPECT_EQ((*report)[0], (Words{"download", "1", std::to_string(HttpDone), "<ticket>z</ticket>"}));
  EXPECT_EQ((*report)[1], (Words{"request", kPath, "[fe80::b]"}));
  const Words& unzoned = (*report)[2];
  ASSERT_EQ(unzoned.size(), 4u);
  EXPECT_EQ(unzoned[1], "0");
  EXPECT_NE(unzoned[2], std::to_string(HttpDone));
  EXPECT_EQ(unzoned[3], "-");
}

}  // namespace
}  // namespace x86_test
