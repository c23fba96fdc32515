// TCP through the port map: a map name's port 80 reaches a listener; refusals, full backlogs and silent peers
// end at their codes and bounds; a shut-down direction refuses its calls.

#include <chrono>
#include <thread>

#include "testing/loopback_http_server.h"
#include "testing/loopback_peers.h"
#include "winsock_fixture.h"

namespace winplat::net_tests {
namespace {

using winplat::testing::IdleTcpPort;
using winplat::testing::LoopbackHttpServer;
using Clock = std::chrono::steady_clock;

// Each socket that connect_to creates is recorded in sockets_ and closed at tear-down.
class Tcp : public WinsockTest {
 protected:
  // The sockets are closed before WinsockTest::TearDown runs WSACleanup, so they are closed while
  // the library is still started.
  void TearDown() override {
    for (const SOCKET s : sockets_) closesocket(s);
    WinsockTest::TearDown();
  }

  // A TCP socket connected to port 80 of `host` (resolved as the product would); INVALID_SOCKET when the
  // connect failed, with its error kept in `error_`.
  SOCKET connect_to(const char* host, const char* port = "80") {
    // The family is left unspecified, so a map name with an IPv6 address yields an AF_INET6
    // result. Only the first result is tried.
    ADDRINFOA hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    PADDRINFOA result = nullptr;
    error_ = getaddrinfo(host, port, &hints, &result);
    if (error_ != 0) return INVALID_SOCKET;
    const SOCKET s = socket(result->ai_family, SOCK_STREAM, IPPROTO_TCP);
    // The socket is recorded before connect, so TearDown also closes it when the connect fails.
    sockets_.push_back(s);
    const int connected = connect(s, result->ai_addr, static_cast<int>(result->ai_addrlen));
    // error_ is read right after connect, before freeaddrinfo, so the test sees the connect's own
    // last error.
    error_ = connected == 0 ? 0 : WSAGetLastError();
    freeaddrinfo(result);
    return connected == 0 ? s : INVALID_SOCKET;
  }

  static std::string receive_all(SOCKET s) {
    std::string text;
    char buffer[8191];
    // The loop stops as soon as recv returns 0 or SOCKET_ERROR. It therefore ends only when the
    // peer closes the connection or the connection fails, and a read error just ends the text
    // early.
    for (int got; (got = recv(s, buffer, sizeof buffer, 0)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
    return text;
  }

  static void send_text(SOCKET s, const std::string& text) {
    // An ASSERT inside a void helper only returns from the helper. The calling test goes on unless
    // it checks for fatal failures.
    ASSERT_EQ(send(s, text.data(), static_cast<int>(text.size()), 0), static_cast<int>(text.size()));
  }

  // A test that closes one of these sockets itself must remove it here, as
  // ClosingASocketEndsAReceiveOnAnotherThread does, or TearDown closes it again.
  std::vector<SOCKET> sockets_;
  // A getaddrinfo code when the lookup failed, a Winsock error when the connect failed, and 0 on
  // success.
  int error_ = 0;
};

// One server is exposed under an IPv4 and an IPv6 loopback address. Both map names reach it
// through port 80, and the two connections are made one after another, so the recorded requests
// are in loop order.
TEST_F(Tcp, PortEightyOfAMapNameReachesTheListener) {
  LoopbackHttpServer server;
  winplat::testing::HttpReply reply;
  reply.body = "hello";
  server.serve("/status", reply);
  server.expose_as("printer.test", "127.0.0.31");
  server.expose_as("printer6.test", "::1");
  for (const char* host : {"printer.test", "printer6.test"}) {
    const SOCKET s = connect_to(host);
    ASSERT_NE(s, INVALID_SOCKET) << host << " " << error_;
    // The Host header carries the map name, which lets the checks at the end tell the two recorded
    // requests apart.
    send_text(s, std::string("GET /status HTTP/1.0\r\nHost: ") + host + "\r\n\r\n");
    const std::string answer = receive_all(s);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n")) << answer;
    EXPECT_TRUE(answer.ends_with("\r\n\r\nhello")) << answer;
  }
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].header("Host"), "printer.test");
  EXPECT_EQ(requests[1].header("Host"), "printer6.test");
}

TEST_F(Tcp, ConnectionToANonListeningPortIsRefused) {
  IdleTcpPort port(IdleTcpPort::Kind::refusing);
  // The name gets an address, and that address's TCP port 80 is redirected to the idle port, so
  // the expected refusal comes from the mapped port.
  seams::map_host("closed.test", {"127.0.0.32"});
  seams::map_port(net::Transport::tcp, "127.0.0.32", 80, "127.0.0.1", port.port());
  EXPECT_EQ(connect_to("closed.test"), INVALID_SOCKET);
  EXPECT_EQ(error_, WSAECONNREFUSED);
}

TEST_F(Tcp, ConnectToAFullBacklogEndsAtTheBound) {
  IdleTcpPort port(IdleTcpPort::Kind::never_accepting);
  seams::map_port(net::Transport::tcp, "", 80, "127.0.0.1", port.port());
  // Only the connect bound is short. The 60 s receive and send bounds keep those from ending
  // anything in this test.
  seams::set_network_bounds({.connect_ms = 300, .receive_ms = 60000, .send_ms = 60000});
  // The backlog takes a connection or two; the next one waits for an answer that never comes.
  for (int attempt = 0; attempt < 8 && error_ == 0; ++attempt) {
    const auto start = Clock::now();
    // A connect that succeeds means the backlog still had room. Its socket stays open in sockets_,
    // which keeps the backlog full for the next attempt.
    if (connect_to("127.0.0.33") != INVALID_SOCKET) continue;
    const auto waited = Clock::now() - start;
    EXPECT_EQ(error_, WSAETIMEDOUT);
    // The wait must last at least the 300 ms bound and stay under 10 s, so both an ignored bound
    // and a connect that ends too early fail.
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    EXPECT_LT(waited, std::chrono::seconds(10));
  }
  // If all 8 attempts connected, error_ is still 0 here and the test fails.
  EXPECT_EQ(error_, WSAETIMEDOUT);
}

TEST_F(Tcp, ReceiveAndSendWithASilentPeerEndAtTheirBounds) {
  LoopbackHttpServer server;
  server.hold_silent();
  server.expose_as("silent.test", "127.0.0.34");
  // More than the host's buffers of both ends take while the peer reads nothing.
  const std::string flood(32 << 20, 'f');
  struct Case {
    bool sends;
    std::uint32_t machine_bound_ms;
    DWORD socket_timeout_ms;  // SO_SNDTIMEO or SO_RCVTIMEO; 0 leaves it unset
    std::chrono::milliseconds expected;
  };
  // For each direction, the first case has only the 300 ms machine bound. The second pairs a 60 s
  // machine bound with a 200 ms socket option, and the wait ends at 200 ms, so the option takes
  // precedence.
  for (const Case& c : {Case{false, 300, 0, std::chrono::milliseconds(300)},
                        Case{false, 60000, 200, std::chrono::milliseconds(200)},
                        Case{true, 300, 0, std::chrono::milliseconds(300)},
                        Case{true, 60000, 200, std::chrono::milliseconds(200)}}) {
    SCOPED_TRACE(std::string(c.sends ? "send" : "receive") + (c.socket_timeout_ms ? " with its option" : ""));
    // The direction not under test and the connect get long bounds, so only the bound under test
    // can end the call.
    seams::set_network_bounds({.connect_ms = 20000,
                               .receive_ms = c.sends ? 60000 : c.machine_bound_ms,
                               .send_ms = c.sends ? c.machine_bound_ms : 60000});
    const SOCKET s = connect_to("silent.test");
    ASSERT_NE(s, INVALID_SOCKET) << error_;
    // A socket_timeout_ms of 0 skips setsockopt, leaving the machine bound as the only limit.
    if (c.socket_timeout_ms) {
      ASSERT_EQ(setsockopt(s, SOL_SOCKET, c.sends ? SO_SNDTIMEO : SO_RCVTIMEO,
                           reinterpret_cast<const char*>(&c.socket_timeout_ms), sizeof c.socket_timeout_ms),
                0);
    }
    char buffer[64];
    const auto start = Clock::now();
    // The send passes the whole flood at once, so it blocks once the buffers fill. The recv waits
    // on a peer that never writes.
    EXPECT_EQ(c.sends ? send(s, flood.data(), static_cast<int>(flood.size()), 0) : recv(s, buffer, sizeof buffer, 0),
              SOCKET_ERROR);
    const auto waited = Clock::now() - start;
    EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);
    EXPECT_GE(waited, c.expected);
    EXPECT_LT(waited, std::chrono::seconds(10));
  }
}

TEST_F(Tcp, ClosingASocketEndsAReceiveOnAnotherThread) {
  LoopbackHttpServer server;
  server.hold_silent();
  server.expose_as("silent.test");
  const SOCKET s = connect_to("silent.test");
  ASSERT_NE(s, INVALID_SOCKET) << error_;
  int result = 0;
  int error = 0;
  std::thread receiver([&] {
    char buffer[16];
    result = recv(s, buffer, sizeof buffer, 0);
    error = WSAGetLastError();
  });
  // This only shows that the server has the connection, not that the thread has entered recv yet,
  // which is why two error codes are accepted below.
  ASSERT_TRUE(server.wait_for_connections(1));
  EXPECT_EQ(closesocket(s), 0);
  receiver.join();
  // s is closed already, so it is dropped from sockets_ and TearDown does not close it a second
  // time.
  sockets_.clear();
  EXPECT_EQ(result, SOCKET_ERROR);
  // Closed while it waited, or before it began.
  EXPECT_TRUE(error == WSAEINTR || error == WSAENOTSOCK) << error;
}

TEST_F(Tcp, AShutDownDirectionRefusesItsCalls) {
  LoopbackHttpServer server;
  winplat::testing::HttpReply reply;
  reply.body = "hello";
  server.serve("/status", reply);
  server.expose_as("printer.test", "127.0.0.35");
  struct Case {
    const char* how_name;
    int how;
    bool sends;     // a send after the shutdown goes out
    bool receives;  // the answer can be read after it
  };
  // SD_SEND refuses later sends but the answer can still be read. SD_RECEIVE refuses receives
  // while a send still goes out. SD_BOTH refuses both.
  for (const Case& c : {Case{"SD_SEND", SD_SEND, false, true}, Case{"SD_RECEIVE", SD_RECEIVE, true, false},
                        Case{"SD_BOTH", SD_BOTH, false, false}}) {
    SCOPED_TRACE(c.how_name);
    const SOCKET s = connect_to("printer.test");
    ASSERT_NE(s, INVALID_SOCKET) << error_;
    // The full request goes out before the shutdown, so in every case the server has a whole
    // request to answer.
    send_text(s, "GET /status HTTP/1.0\r\nHost: printer.test\r\n\r\n");
    ASSERT_EQ(shutdown(s, c.how), 0);
    EXPECT_EQ(send(s, "x", 1, 0), c.sends ? 1 : SOCKET_ERROR);
    if (!c.sends) {
      EXPECT_EQ(WSAGetLastError(), WSAESHUTDOWN);
    }
    if (c.receives) {
      // receive_all reads until the server ends the connection, and the body must be the last
      // thing in the answer.
      const std::string answer = receive_all(s);
      EXPECT_TRUE(answer.ends_with("\r\n\r\nhello")) << answer;
    } else {
      char buffer[16];
      EXPECT_EQ(recv(s, buffer, sizeof buffer, 0), SOCKET_ERROR);
      EXPECT_EQ(WSAGetLastError(), WSAESHUTDOWN);
    }
  }
}

TEST_F(Tcp, SocketArgumentsAreChecked) {
  // Each bad argument has its own code: a family value the test expects to be unsupported, a raw
  // type, and a UDP protocol given with a stream type.
  EXPECT_EQ(socket(10, SOCK_STREAM, 0), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSAEAFNOSUPPORT);
  EXPECT_EQ(socket(AF_INET, SOCK_RAW, 0), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSAESOCKTNOSUPPORT);
  EXPECT_EQ(socket(AF_INET, SOCK_STREAM, IPPROTO_UDP), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSAEPROTONOSUPPORT);
  // 12345 is an arbitrary value that the test expects never to be a socket handle.
  EXPECT_EQ(closesocket(12345), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);

  const SOCKET s = socket(AF_INET6, SOCK_STREAM, 0);
  ASSERT_NE(s, INVALID_SOCKET);
  sockets_.push_back(s);
  const int on = 1;
  // An option number the test expects to be refused with WSAENOPROTOOPT.
  EXPECT_EQ(setsockopt(s, SOL_SOCKET, 0x0004, reinterpret_cast<const char*>(&on), sizeof on), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOPROTOOPT);
  int length = 0;
  const SOCKADDR_STORAGE v4 = address_of("127.0.0.1", "80", length);
  // Connecting an AF_INET6 socket to an IPv4 address is a family mismatch, not a connection
  // failure.
  EXPECT_EQ(connect(s, reinterpret_cast<const sockaddr*>(&v4), length), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEAFNOSUPPORT);
  // The socket is unconnected, yet an out-of-range how value gives WSAEINVAL. So the shutdown
  // argument is checked before the connection state, and only a valid how reaches WSAENOTCONN.
  EXPECT_EQ(recv(s, nullptr, 0, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTCONN);
  EXPECT_EQ(shutdown(s, SD_BOTH + 1), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
  EXPECT_EQ(shutdown(s, SD_BOTH), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTCONN);
}

}  // namespace
}  // namespace winplat::net_tests
