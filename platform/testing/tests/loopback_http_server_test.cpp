// The loopback HTTP server, seen from a plain host-socket client: each way of serving, the record of requests,
// several connections at once, and stop ending every stall.

#include "testing/loopback_http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "testing/machine_root_fixture.h"

namespace winplat::testing {
namespace {

// A client on a host socket; every read is bounded.
class Client {
 public:
  // Connects to the loopback address of the chosen family at once; a failed socket or connect is
  // not reported here but leaves connected() false, so a test that needs the link checks it first.
  Client(std::uint16_t port, bool v6 = false) {
    fd_ = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_storage address{};
    socklen_t length;
    if (v6) {
      auto& in6 = reinterpret_cast<sockaddr_in6&>(address);
      in6.sin6_family = AF_INET6;
      in6.sin6_port = htons(port);
      in6.sin6_addr = in6addr_loopback;
      length = sizeof in6;
    } else {
      auto& in = reinterpret_cast<sockaddr_in&>(address);
      in.sin_family = AF_INET;
      in.sin_port = htons(port);
      in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      length = sizeof in;
    }
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0;
  }
  ~Client() { ::close(fd_); }

  bool connected() const { return connected_; }
  // MSG_NOSIGNAL makes a write to a closed connection an error rather than a SIGPIPE that ends the
  // test program; ASSERT_EQ returns from this method only, so the test goes on after a failed
  // send.
  void send(const std::string& text) const {
    ASSERT_EQ(::send(fd_, text.data(), text.size(), MSG_NOSIGNAL), static_cast<ssize_t>(text.size()));
  }

  // Reads until the server closes; what came before a 20 s silence otherwise.
  std::string read_to_close() const {
    std::string text;
    while (read_some(text)) {
    }
    return text;
  }

  // Reads until at least `size` bytes have come (or the server closed).
  std::string read_at_least(std::size_t size) const {
    std::string text;
    while (text.size() < size && read_some(text)) {
    }
    return text;
  }

 private:
  // Waits up to 20000 ms, then appends one recv of at most 64 KiB; timeout, poll failure, end of
  // stream and recv error all answer false, which is what ends both read loops.
  bool read_some(std::string& text) const {
    pollfd polled{fd_, POLLIN, 0};
    if (::poll(&polled, 1, 20000) <= 0) return false;
    char buffer[65536];
    const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
    if (got <= 0) return false;
    text.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  int fd_ = -1;
  bool connected_ = false;
};

// The head runs through the blank line that ends the headers; the body is everything after it.
std::string head_of(const std::string& answer) { return answer.substr(0, answer.find("\r\n\r\n") + 4); }
std::string body_of(const std::string& answer) { return answer.substr(answer.find("\r\n\r\n") + 4); }

// Reads a hex size line, takes that many bytes, drops the size line, the data and their CRLF, and
// stops at the zero-size chunk. Example: "3\r\nabc\r\n0\r\n\r\n" gives "abc". Text without a zero
// chunk runs out of size lines and std::stoul throws.
std::string decode_chunks(std::string text) {
  std::string body;
  for (;;) {
    const auto end = text.find("\r\n");
    const std::size_t size = std::stoul(text.substr(0, end), nullptr, 16);
    if (size == 0) return body;
    body += text.substr(end + 2, size);
    text.erase(0, end + 2 + size + 2);
  }
}

// Letters a to z repeating, so a lost, doubled or shifted byte changes the comparison; index 27,
// for example, holds 'b'.
std::string patterned(std::size_t size) {
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 26);
  return text;
}

// Connection: close has the server end the connection after its reply, so read_to_close returns at
// the close rather than after 20 s of silence.
const std::string kGet = "GET /page HTTP/1.1\r\nHost: printer\r\nConnection: close\r\n\r\n";

using LoopbackServer = MachineRootTest;

TEST_F(LoopbackServer, BodyByLengthChunksOrClose) {
  LoopbackHttpServer server;
  const std::string body = patterned(10000);
  struct Case {
    HttpReply::Framing framing;
    const char* header;
  };
  // The same path is served anew for each framing and read on a fresh connection; each case's
  // header must be in the head.
  for (const Case& c : {Case{HttpReply::Framing::content_length, "Content-Length: 10000\r\n"},
                        Case{HttpReply::Framing::chunked, "Transfer-Encoding: chunked\r\n"},
                        Case{HttpReply::Framing::to_close, "Connection: close\r\n"}}) {
    HttpReply reply;
    reply.body = body;
    reply.framing = c.framing;
    // With 3000-byte chunks the 10000 bytes go as 3000, 3000, 3000 and 1000, and 3000 is 0xbb8, so
    // the chunked body starts with "bb8\r\n".
    reply.chunk_size = 3000;
    server.serve("/page", reply);
    Client client(server.port());
    client.send(kGet);
    const std::string answer = client.read_to_close();
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n")) << head_of(answer);
    EXPECT_NE(head_of(answer).find(c.header), std::string::npos) << head_of(answer);
    if (c.framing == HttpReply::Framing::chunked) {
      EXPECT_TRUE(body_of(answer).starts_with("bb8\r\n"));
      EXPECT_EQ(decode_chunks(body_of(answer)), body);
    } else {
      EXPECT_EQ(body_of(answer), body);
    }
  }
}

// Two requests go pipelined on one IPv6 connection: the first lacks Connection: close, so the
// connection stays open for the second, whose path was never served and is answered 404.
TEST_F(LoopbackServer, StatusWithHeadersAndBodyAndUnknownPaths) {
  LoopbackHttpServer server;
  HttpReply reply;
  reply.status = 500;
  reply.headers = {{"X-Reason", "testing"}, {"Location", "/elsewhere"}};
  reply.body = "broken";
  server.serve("/page", reply);
  Client client(server.port(), true);
  ASSERT_TRUE(client.connected());
  client.send(
      "GET /page?x=1 HTTP/1.1\r\nHost: printer\r\n\r\nGET /missing HTTP/1.1\r\nHost: printer\r\nConnection: "
      "close\r\n\r\n");
  const std::string answer = client.read_to_close();
  // The 500 reply carries Content-Length 6 for "broken" first, then the extra headers in the order
  // given.
  EXPECT_TRUE(
      answer.starts_with("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 6\r\nX-Reason: testing\r\nLocation: "
                         "/elsewhere\r\n\r\nbroken"))
      << answer;
  // Starting at offset 20 skips the first status line, so the match must be the second reply.
  EXPECT_NE(answer.find("HTTP/1.1 404 Not Found\r\n", 20), std::string::npos) << answer;
}

TEST_F(LoopbackServer, FileWithItsTimeOrTheTimeSet) {
  LoopbackHttpServer server;
  const auto file = root() / "page.xml";
  std::ofstream(file) << "<page/>";
  // Both access and modification time are set; Last-Modified is expected to follow the
  // modification time.
  const timespec times[2] = {{784111777, 0}, {784111777, 0}};  // Sun, 06 Nov 1994 08:49:37 GMT
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  server.serve("/page", HttpReply::of_file(file));
  HttpReply set = HttpReply::of_file(file);
  // A time set on the reply replaces the file's own; time 0 shows as the epoch.
  set.last_modified = std::chrono::system_clock::from_time_t(0);
  server.serve("/set", set);

  Client client(server.port());
  client.send(kGet);
  std::string answer = client.read_to_close();
  EXPECT_NE(head_of(answer).find("Last-Modified: Sun, 06 Nov 1994 08:49:37 GMT\r\n"), std::string::npos) << answer;
  EXPECT_EQ(body_of(answer), "<page/>");

  Client again(server.port());
  again.send("GET /set HTTP/1.0\r\n\r\n");
  answer = again.read_to_close();
  EXPECT_NE(head_of(answer).find("Last-Modified: Thu, 01 Jan 1970 00:00:00 GMT\r\n"), std::string::npos) << answer;
}

TEST_F(LoopbackServer, RecordsEveryRequestInOrder) {
  LoopbackHttpServer server;
  Client client(server.port());
  client.send(
      "POST /submit?id=7 HTTP/1.1\r\nHost: printer\r\nX-Twice: 1\r\nx-twice: 2\r\nContent-Length: 5\r\n\r\nhello");
  // The second request is sent only after the server has recorded the first, so the two leave the
  // client apart yet are recorded in order on one connection.
  ASSERT_TRUE(server.wait_for_requests(1));
  client.send(
      "PUT /chunks HTTP/1.0\r\nTransfer-Encoding: chunked\r\nConnection: "
      "close\r\n\r\n3\r\nabc\r\n2;ext=1\r\nde\r\n0\r\n\r\n");
  client.read_to_close();
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/submit?id=7");
  EXPECT_EQ(requests[0].version, "HTTP/1.1");
  // Headers are recorded as sent, duplicates and spelling kept; header_count and header match
  // names without regard to case, and header answers the first value.
  EXPECT_EQ(requests[0].headers,
            (HttpHeaders{{"Host", "printer"}, {"X-Twice", "1"}, {"x-twice", "2"}, {"Content-Length", "5"}}));
  EXPECT_EQ(requests[0].header_count("x-TWICE"), 2u);
  EXPECT_EQ(requests[0].header("X-TWICE"), "1");
  EXPECT_EQ(requests[0].body, "hello");
  EXPECT_EQ(requests[1].method, "PUT");
  EXPECT_EQ(requests[1].version, "HTTP/1.0");
  // The chunked body, the chunk with the ;ext=1 extension included, is recorded decoded.
  EXPECT_EQ(requests[1].body, "abcde");
  EXPECT_EQ(server.connections(), 1u);
}

TEST_F(LoopbackServer, CloseMidBody) {
  LoopbackHttpServer server;
  HttpReply reply;
  reply.body = patterned(5000);
  reply.fault = HttpReply::Fault::close_mid_body;
  // The head still announces all 5000 bytes, but the connection closes after the first 1234 body
  // bytes.
  reply.fault_offset = 1234;
  server.serve("/page", reply);
  Client client(server.port());
  client.send(kGet);
  const std::string answer = client.read_to_close();
  EXPECT_NE(head_of(answer).find("Content-Length: 5000\r\n"), std::string::npos);
  EXPECT_EQ(body_of(answer), reply.body.substr(0, 1234));
}

TEST_F(LoopbackServer, StopEndsEveryStallAndSilence) {
  LoopbackHttpServer server;
  HttpReply before;
  before.fault = HttpReply::Fault::stall_before_headers;
  server.serve("/before", before);
  HttpReply mid;
  mid.body = patterned(4000);
  mid.framing = HttpReply::Framing::chunked;
  mid.fault = HttpReply::Fault::stall_mid_body;
  mid.fault_offset = 1000;
  server.serve("/mid", mid);
  HttpReply quick;
  quick.body = "quick";
  server.serve("/quick", quick);

  // Four connections in turn: one stalls before any head, one after 1000 chunked body bytes, one
  // is answered, and one goes unread after hold_silent, so wait_for_connections(4) sees them all.
  Client stalled_before(server.port());
  stalled_before.send("GET /before HTTP/1.1\r\n\r\n");
  Client stalled_mid(server.port(), true);
  stalled_mid.send("GET /mid HTTP/1.1\r\n\r\n");
  // The 1000 bytes counted here include the head, so part of the body may come only after stop;
  // the rest is joined below.
  const std::string partial = stalled_mid.read_at_least(1000);
  ASSERT_TRUE(server.wait_for_requests(2));
  // The stalls hold their own connections only.
  Client answered(server.port());
  answered.send("GET /quick HTTP/1.1\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(body_of(answered.read_to_close()), "quick");
  server.hold_silent();
  Client silenced(server.port());
  silenced.send(kGet);
  ASSERT_TRUE(server.wait_for_connections(4));

  // Stopping must close every held connection; nothing was sent on the first and the last, so each
  // reads as empty.
  server.stop();
  EXPECT_EQ(stalled_before.read_to_close(), "");
  const std::string rest = partial + stalled_mid.read_to_close();
  // The stalled chunked body lacks its zero chunk, so one is appended for decode_chunks to stop
  // at; what came must be exactly the first 1000 bytes.
  EXPECT_EQ(decode_chunks(body_of(rest) + "0\r\n\r\n"), mid.body.substr(0, 1000));
  EXPECT_EQ(silenced.read_to_close(), "");
  EXPECT_EQ(server.requests().size(), 3u);  // the silenced request was never read
}

}  // namespace
}  // namespace winplat::testing
