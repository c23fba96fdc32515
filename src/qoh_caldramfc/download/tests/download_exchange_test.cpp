// Download against the loopback server as the printer's host: the request on the wire, the answers that fail
// it (statuses, refusal, unknown host, stalls, the size cap) and bodies of many reads.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "download_test_support.h"
#include "net/network_seams.h"

namespace {

using download_test::DownloadTest;
using download_test::Fixture;
using download_test::Reply;
using winplat::testing::HttpReply;

// kBodyNotUtf8 is the error code the dialogs record for a body that does not convert from UTF-8.
constexpr char kFields[] = "ledvin_fields.xml";
constexpr int kBodyNotUtf8 = 1013;
// Far above the short limits the tests set, far below the platform's own network bounds.
constexpr auto kFarBelowNetworkBounds = std::chrono::seconds(10);

// The answer of a download that has to end by the limits the test set, far below the network bounds.
template <class Download>
int AnswerInTime(Download&& download) {
  // The elapsed time is checked with EXPECT, so a slow download still returns its answer for the
  // caller's own checks.
  const auto start = std::chrono::steady_clock::now();
  const int answer = download();
  EXPECT_LT(std::chrono::steady_clock::now() - start, kFarBelowNetworkBounds);
  return answer;
}

// Exactly one GET of the definition path reaches the server, with a single User-Agent header, and
// all three handles are null again afterwards.
TEST_F(DownloadTest, OneGetOfTheDefinitionPathWithItsHeaders) {
  CSendHTTPRequest request;
  ASSERT_EQ(DownloadOf(Fixture(kFields), request), 0);
  const auto requests = server_.requests();
  ASSERT_EQ(requests.size(), 1u);
  const winplat::testing::HttpRequest& sent = requests[0];
  EXPECT_EQ(sent.method, "GET");
  EXPECT_EQ(sent.target, "/servlet/LVDownloadFields");
  EXPECT_EQ(sent.header("Accept"), "text/*");
  EXPECT_EQ(sent.header_count("User-Agent"), 1u);
  EXPECT_EQ(sent.header("User-Agent"), "Fyk Driver");
  EXPECT_EQ(sent.header("Pragma"), "no-cache");
  EXPECT_EQ(request.requestHandle, nullptr) << "Download closes what it opened";
  EXPECT_EQ(request.connectionHandle, nullptr);
  EXPECT_EQ(request.internetHandle, nullptr);
  EXPECT_TRUE(ErrorCodes().empty());
}

// The 302 answer fails the download with 1, and the server sees only that one request, so the
// Location target is never asked for.
TEST_F(DownloadTest, ARedirectIsNotFollowed) {
  HttpReply moved = Reply("", 302);
  moved.headers = {{"Location", "/elsewhere"}};
  Serve(moved);
  server_.serve("/elsewhere", Reply(Fixture(kFields)));
  CSendHTTPRequest request;
  Prepare(request);
  EXPECT_EQ(request.Download(), 1);
  EXPECT_EQ(server_.requests().size(), 1u);
}

// The status 201 shows that only 200 counts as success, and the definition text set before the
// call survives each failure.
TEST_F(DownloadTest, AStatusOtherThan200FailsWithoutReadingTheBody) {
  for (const int status : {404, 500, 201}) {
    SCOPED_TRACE(status);
    // Were the body read, it would not convert and the dialog would show.
    Serve(Reply("\xff\xfe not text", status));
    CSendHTTPRequest request;
    Prepare(request);
    request.definitionText = u"earlier";
    EXPECT_EQ(request.Download(), 1);
    EXPECT_EQ(request.definitionText, u"earlier");
  }
  EXPECT_TRUE(ErrorCodes().empty());
}

TEST_F(DownloadTest, NoAnswerFailsWithTheStatusQueryLine) {
  // Port 80 of this host leads to a loopback port where nothing listens.
  winplat::seams::map_host("refusing.test", {"127.0.0.2"});
  // Port 80 of refusing.test goes to port 1 on the loopback address, where nothing listens;
  // nowhere.test is mapped nowhere, so its name does not resolve.
  winplat::seams::map_port(winplat::net::Transport::tcp, "127.0.0.2", 80, "127.0.0.1", 1);
  const struct {
    const char* name;
    const char16_t* host;
  } cases[] = {{"refused connection", u"refusing.test"}, {"unknown host", u"nowhere.test"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The count taken before each case makes sure exactly one trace line is added per failed
    // download, whatever earlier cases wrote.
    const std::size_t linesBefore = TraceLines().size();
    CSendHTTPRequest request;
    Prepare(request);
    request.host = c.host;
    EXPECT_EQ(request.Download(), 1);
    const auto lines = TraceLines();
    ASSERT_EQ(lines.size(), linesBefore + 1);
    const std::string& line = lines.back();
    EXPECT_TRUE(line.starts_with("HttpQueryInfo error ")) << line;
    const std::string code = line.substr(std::string("HttpQueryInfo error ").size());
    EXPECT_FALSE(code.empty());
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos) << line;
  }
  EXPECT_TRUE(ErrorCodes().empty()) << "opening touched no network, so nothing failed there";
  // Neither case may reach the loopback server at all.
  EXPECT_EQ(server_.connections(), 0u);
}

// An empty body counts as not UTF-8 as well; each case must record the code exactly once, which is
// why the dialogs are cleared at the start of each one.
TEST_F(DownloadTest, ABodyThatIsNoUtf8TextAsksForTheDialog) {
  const struct {
    const char* name;
    std::string body;
  } cases[] = {
      {"empty", ""},
      {"invalid sequence", "<ledvin><ticket/><fields/>\xc3\x28</ledvin>"},
      {"cut sequence", "<ledvin><ticket/><fields/></ledvin>\xe2\x82"},
      {"overlong form", "<ledvin>\xc0\xbc</ledvin>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs_.errors.clear();
    CSendHTTPRequest request;
    EXPECT_EQ(DownloadOf(c.body, request), 1);
    EXPECT_EQ(ErrorCodes(), std::vector<int>{kBodyNotUtf8});
    EXPECT_TRUE(request.definitionText.empty());
  }
}

// A UTF-8 byte-order mark ends up as U+FEFF at the start of both the definition and the raw copy.
TEST_F(DownloadTest, AByteOrderMarkStaysTheFirstCharacter) {
  CSendHTTPRequest request;
  ASSERT_EQ(DownloadOf("\xef\xbb\xbf" + Fixture(kFields), request), 0);
  ASSERT_FALSE(request.definitionText.empty());
  EXPECT_EQ(request.definitionText[0], u'\xfeff');
  EXPECT_EQ(request.GetRawText()[0], u'\xfeff');
}

TEST_F(DownloadTest, BodiesOfManyReadsArriveWhole) {
  // A definition far beyond one read, its size padded with a comment.
  std::string definition = Fixture(kFields);
  // The padding is a comment inserted before the root, adding size plus eight bytes: padded(8191)
  // adds 8199, just over two reads of 4096.
  const auto padded = [&definition](std::size_t size) {
    std::string text = definition;
    text.insert(text.find("<ledvin>"), "<!--" + std::string(size, 'x') + "-->\n");
    return text;
  };
  struct Case {
    const char* name;
    std::string body;
    HttpReply::Framing framing;
    std::size_t chunkSize;
  };
  const Case cases[] = {
      {"one read and a bit", padded(8191), HttpReply::Framing::content_length, 4096},
      {"chunked", padded(50000), HttpReply::Framing::chunked, 1000},
      {"ended by closing the connection", padded(30000), HttpReply::Framing::to_close, 4096},
      {"5 MB", padded(5 * 1000 * 1000), HttpReply::Framing::content_length, 4096},
  };
  // Content length, chunked framing and a close-ended body must all arrive whole, and 5 MB stays
  // under the 16 MiB cap.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpReply reply = Reply(c.body);
    reply.framing = c.framing;
    reply.chunk_size = c.chunkSize;
    CSendHTTPRequest request;
    ASSERT_EQ(DownloadOf(reply, request), 0);
    EXPECT_EQ(request.GetRawText(), winplat::from_utf8(c.body));
  }
}

TEST_F(DownloadTest, StallsEndAtTheDownloadLimit) {
  // The short limit set here lets both stalls end far within AnswerInTime's ten seconds.
  SetDownloadTimeout(300);
  const std::string body = Fixture(kFields);
  struct Case {
    const char* name;
    HttpReply::Fault fault;
    std::size_t offset;
  };
  const Case cases[] = {
      {"accepts and never answers", HttpReply::Fault::stall_before_headers, 0},
      {"stalls in the middle of the body", HttpReply::Fault::stall_mid_body, body.size() / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpReply reply = Reply(body);
    reply.fault = c.fault;
    reply.fault_offset = c.offset;
    CSendHTTPRequest request;
    EXPECT_EQ(AnswerInTime([&] { return DownloadOf(reply, request); }), 1);
    EXPECT_EQ(request.requestHandle, nullptr);
  }
  EXPECT_TRUE(ErrorCodes().empty());
}

TEST_F(DownloadTest, AConnectionClosedInTheBodyFails) {
  const std::string body = Fixture(kFields);
  HttpReply reply = Reply(body);
  reply.fault = HttpReply::Fault::close_mid_body;
  reply.fault_offset = body.size() / 2;
  CSendHTTPRequest request;
  EXPECT_EQ(DownloadOf(reply, request), 1);
  EXPECT_TRUE(request.definitionText.empty()) << "half a definition is none";
}

TEST_F(DownloadTest, ABodyBeyondTheCapIsNotReadOn) {
  // The server stalls after the cap, under the two-minute default limit: reading on would wait there.
  const std::size_t cap = std::size_t{16} << 20;
  HttpReply reply = Reply(std::string(cap + (1 << 20), 'x'));
  reply.fault = HttpReply::Fault::stall_mid_body;
  reply.fault_offset = cap + 65536;
  CSendHTTPRequest request;
  EXPECT_EQ(AnswerInTime([&] { return DownloadOf(reply, request); }), 1);
  EXPECT_TRUE(ErrorCodes().empty());
}

}  // namespace
