// Failures give their internet codes within the machine root's bounds: an unknown host, a refused or
// unanswered connection, a stall before the head or in the body, a connection closed or reset in the body;
// closing a handle from another thread ends a stalled send or read at once; the environment's proxy is never
// used.

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "http_test_support.h"
#include "testing/host_socket_helpers.h"
#include "testing/loopback_http_server.h"
#include "testing/loopback_peers.h"

namespace winplat::http_tests {
namespace {

using winplat::testing::HttpReply;
using winplat::testing::IdleTcpPort;
using winplat::testing::LoopbackHttpServer;
namespace host_sockets = winplat::testing::host_sockets;

// A peer that answers one request with a head and part of its body, then resets the connection.
class ResettingPeer {
 public:
  // Port 0 lets the system pick a free port, and the backlog is 4. The thread starts at once, so
  // the peer is listening before any fetch.
  ResettingPeer() : listener_(host_sockets::bind_loopback("127.0.0.1", 0, SOCK_STREAM, 4)) {
    thread_ = std::thread([this] { serve(); });
  }
  ~ResettingPeer() {
    // The join waits for serve. serve returns after one connection, or after 20 s with none, so a
    // test that never connects blocks here that long.
    thread_.join();
    ::close(listener_);
  }
  std::uint16_t port() const { return host_sockets::local_port(listener_); }

 private:
  // This waits up to 20000 ms for input. It gives false on a timeout or a poll error.
  static bool readable(int fd) {
    pollfd polled{fd, POLLIN, 0};
    return ::poll(&polled, 1, 20000) == 1;
  }
  void serve() const {
    if (!readable(listener_)) return;
    const int fd = ::accept(listener_, nullptr, nullptr);
    if (fd < 0) return;
    std::string request;
    char buffer[1024];
    // The reply waits for the blank line that ends the request head. A closed connection, a recv
    // error or 20 s of silence ends the wait early.
    while (request.find("\r\n\r\n") == std::string::npos && readable(fd)) {
      const auto got = ::recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    // The head promises 100000 bytes but only 1000 follow, so the client is in the body when the
    // connection drops. This matches the case's body_size of 1000.
    host_sockets::send_all(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + std::string(1000, 'r'));
    // Lingering with a zero timeout makes close reset the connection instead of ending it
    // normally. That is why this case expects a reset, not an abort.
    const linger abort{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    ::close(fd);
  }
  int listener_;
  std::thread thread_;
};

class Failure : public HttpTest {};

TEST_F(Failure, EachFailureGivesItsCodeWithinItsBound) {
  // Connect and receive waits end at 300 ms. The send bound stays at 60000.
  set_bounds(300, 300);
  LoopbackHttpServer server;
  server.expose_as("printer.test", "127.0.0.45");
  HttpReply stalled_head;
  stalled_head.fault = HttpReply::Fault::stall_before_headers;
  server.serve("/stall-head", stalled_head);
  HttpReply stalled_body;
  stalled_body.body = std::string(50000, 's');
  stalled_body.fault = HttpReply::Fault::stall_mid_body;
  // The first 20000 of the 50000 bytes arrive before the fault, which is the body_size the cases
  // expect.
  stalled_body.fault_offset = 20000;
  server.serve("/stall-body", stalled_body);
  // The copy keeps the body and the offset. Only the fault changes, and then only the framing.
  HttpReply closed_body = stalled_body;
  closed_body.fault = HttpReply::Fault::close_mid_body;
  server.serve("/close-body", closed_body);
  HttpReply closed_chunks = closed_body;
  closed_chunks.framing = HttpReply::Framing::chunked;
  server.serve("/close-chunks", closed_chunks);

  // The name maps to an address, and its port 80 maps onto the idle local port. Connecting to
  // refusing.test therefore reaches a port that refuses.
  IdleTcpPort refusing(IdleTcpPort::Kind::refusing);
  seams::map_host("refusing.test", {"127.0.0.46"});
  seams::map_port(net::Transport::tcp, "127.0.0.46", 80, "127.0.0.1", refusing.port());
  IdleTcpPort full(IdleTcpPort::Kind::never_accepting);
  seams::map_host("full.test", {"127.0.0.47"});
  seams::map_port(net::Transport::tcp, "127.0.0.47", 80, "127.0.0.1", full.port());
  // unknown.test is not mapped at all, while failing.test fails with a given code. Both must come
  // out as a name that cannot be resolved.
  seams::fail_host("failing.test", 11002);
  ResettingPeer resetting;
  seams::map_host("resetting.test", {"127.0.0.48"});
  seams::map_port(net::Transport::tcp, "127.0.0.48", 80, "127.0.0.1", resetting.port());

  struct Case {
    const char* name;
    Ask ask;
    DWORD send_error;
    DWORD read_error;
    std::size_t body_size;  // what arrives before the failure
    bool at_bound;          // the failure waits for a bound
  };
  const Case cases[] = {
      {"unknown host", Ask().on(u"unknown.test"), ERROR_INTERNET_NAME_NOT_RESOLVED, 0, 0, false},
      {"failing host", Ask().on(u"failing.test"), ERROR_INTERNET_NAME_NOT_RESOLVED, 0, 0, false},
      {"refused", Ask().on(u"refusing.test"), ERROR_INTERNET_CANNOT_CONNECT, 0, 0, false},
      {"stall before the head", Ask().at(u"/stall-head"), ERROR_INTERNET_TIMEOUT, 0, 0, true},
      {"stall in the body", Ask().at(u"/stall-body"), 0, ERROR_INTERNET_TIMEOUT, 20000, true},
      {"closed in the body", Ask().at(u"/close-body"), 0, ERROR_INTERNET_CONNECTION_ABORTED, 20000, false},
      {"closed in the chunks", Ask().at(u"/close-chunks"), 0, ERROR_INTERNET_CONNECTION_ABORTED, 20000, false},
      {"reset in the body", Ask().on(u"resetting.test"), 0, ERROR_INTERNET_CONNECTION_RESET, 1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fetched fetched;
    // fetched is assigned inside the call, so only the fetch is timed.
    const auto took = time_of([&] { fetched = fetch(c.ask); });
    EXPECT_EQ(fetched.send_error, c.send_error);
    EXPECT_EQ(fetched.read_error, c.read_error);
    EXPECT_EQ(fetched.body.size(), c.body_size);
    // The bound cases must last at least 300 ms, proving they waited for it. Every other case has
    // no lower limit.
    EXPECT_GE(took, c.at_bound ? std::chrono::milliseconds(300) : std::chrono::milliseconds(0));
    EXPECT_LT(took, kFarBelowDefaults);
  }

  // A connection that is never answered (the backlog full) ends at the connect bound.
  DWORD error = 0;
  // A connection can still complete while the backlog has room, so sends that succeed are skipped.
  // Up to 8 attempts are made until one fails, and only that failure's time is checked.
  for (int attempt = 0; attempt < 8 && error == 0; ++attempt) {
    Fetched fetched;
    const auto took = time_of([&] { fetched = fetch(Ask().on(u"full.test")); });
    if (fetched.send_error == 0) continue;
    error = fetched.send_error;
    EXPECT_GE(took, std::chrono::milliseconds(300));
    EXPECT_LT(took, kFarBelowDefaults);
  }
  // If all 8 attempts succeed, error stays 0 and this check fails.
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
}

// No set_bounds call here, so a stalled send would wait as long as the machine's defaults allow.
TEST_F(Failure, ClosingFromAnotherThreadEndsAStalledSendAtOnce) {
  // The machine's own bounds: only the close can end the wait soon.
  LoopbackHttpServer server;
  server.expose_as("printer.test", "127.0.0.49");
  HttpReply stalled;
  stalled.fault = HttpReply::Fault::stall_before_headers;
  server.serve("/stall-head", stalled);
  for (const bool close_the_root : {false, true}) {
    SCOPED_TRACE(close_the_root ? "closing the root" : "closing the request");
    OpenRequest opened = open_request(Ask().at(u"/stall-head"));
    ASSERT_TRUE(opened.request);
    const HINTERNET request = opened.request.get();
    // The server's request list grows across both iterations. Waiting for one more than before
    // waits for this iteration's request.
    const std::size_t before = server.requests().size();
    BOOL sent = TRUE;
    DWORD error = 0;
    // sent and error are read only after the join, which orders the thread's writes before the
    // checks.
    std::thread sender([&] {
      sent = HttpSendRequestW(request, nullptr, 0, nullptr, 0);
      error = GetLastError();
    });
    // The server has the request: the send waits for the head.
    ASSERT_TRUE(server.wait_for_requests(before + 1));
    const auto took = time_of([&] {
      // The request itself, or the root and with it everything under it.
      EXPECT_TRUE(InternetCloseHandle(close_the_root ? opened.session.release() : opened.request.release()));
      sender.join();
    });
    EXPECT_FALSE(sent);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_INTERNET_OPERATION_CANCELLED));
    EXPECT_LT(took, kFarBelowDefaults);
    // In both cases the request handle is already closed, including when only the root was closed.
    EXPECT_FALSE(InternetCloseHandle(request)) << "closed already";
  }
}

TEST_F(Failure, ClosingFromAnotherThreadEndsAStalledRead) {
  LoopbackHttpServer server;
  server.expose_as("printer.test", "127.0.0.49");
  HttpReply stalled;
  stalled.body = std::string(5000, 's');
  stalled.fault = HttpReply::Fault::stall_mid_body;
  // 100 bytes arrive, then the body stalls with 4900 still to come.
  stalled.fault_offset = 100;
  server.serve("/stall-body", stalled);
  OpenRequest opened = open_request(Ask().at(u"/stall-body"));
  ASSERT_TRUE(HttpSendRequestW(opened.request.get(), nullptr, 0, nullptr, 0));
  // The buffer is shared by both threads' reads, but only one of them runs at a time.
  char buffer[8191];
  DWORD got = 0;
  // The read returns the 100 bytes that are there, without waiting to fill its 8191.
  ASSERT_TRUE(InternetReadFile(opened.request.get(), buffer, sizeof buffer, &got));
  EXPECT_EQ(got, 100u);
  const HINTERNET request = opened.request.release();
  BOOL read = TRUE;
  DWORD error = 0;
  // Nothing waits for the reader to begin, so the close may come first. That is why two errors are
  // accepted below.
  std::thread reader([&] {
    read = InternetReadFile(request, buffer, sizeof buffer, &got);
    error = GetLastError();
  });
  const auto took = time_of([&] {
    EXPECT_TRUE(InternetCloseHandle(request));
    reader.join();
  });
  EXPECT_FALSE(read);
  // Closed while the read waited, or before it began.
  EXPECT_TRUE(error == ERROR_INTERNET_OPERATION_CANCELLED || error == ERROR_INVALID_HANDLE) << error;
  EXPECT_LT(took, kFarBelowDefaults);
}

// Sets environment variables for its lifetime, and restores them after.
class EnvironmentOverride {
 public:
  // Each name's old value, or its absence, is saved before it is overwritten.
  EnvironmentOverride(std::initializer_list<const char*> names, const std::string& value) {
    for (const char* name : names) {
      const char* old = std::getenv(name);
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      setenv(name, value.c_str(), 1);
    }
  }
  ~EnvironmentOverride() {
    // A name that had no value before is unset rather than set to empty.
    for (const auto& [name, old] : saved_) {
      if (old)
        setenv(name.c_str(), old->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(Failure, TheEnvironmentsProxyIsNeverUsed) {
  LoopbackHttpServer server;
  server.expose_as("printer.test", "127.0.0.50");
  HttpReply reply;
  reply.body = "direct";
  server.serve("/direct", reply);
  // The variables point at a port that refuses. Any use of them as a proxy would make the send
  // fail.
  IdleTcpPort dead_proxy(IdleTcpPort::Kind::refusing);
  const EnvironmentOverride proxies({"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"},
                                    "http://127.0.0.1:" + std::to_string(dead_proxy.port()));
  // The preconfigured access type must go direct just like the explicit direct one, so both are
  // tried.
  for (const DWORD access : {INTERNET_OPEN_TYPE_PRECONFIG, INTERNET_OPEN_TYPE_DIRECT}) {
    // The handles are opened by hand because open_request always uses the preconfigured type.
    const InternetHandle session(InternetOpenW(u"Fyk", access, nullptr, nullptr, 0));
    const InternetHandle connection(
        InternetConnectW(session.get(), u"printer.test", 80, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    const InternetHandle request(HttpOpenRequestW(connection.get(), nullptr, u"/direct", nullptr, nullptr, nullptr, 0, 1));
    ASSERT_TRUE(HttpSendRequestW(request.get(), nullptr, 0, nullptr, 0)) << GetLastError();
    Fetched fetched;
    read_body(request.get(), fetched);
    EXPECT_EQ(fetched.body, "direct");
  }
  const auto requests = server.requests();
  // One request per access type must reach the server itself, so exactly two are expected.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/direct") << "a proxy would be asked for the whole URL";
}

}  // namespace
}  // namespace winplat::http_tests
