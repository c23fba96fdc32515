// The cancellation scope: a receive, a connect, an HTTP send and read and a process wait, in the scope's
// thread and in a thread it created, end at the scope's deadline or at its cancellation instead of at their own
// long time-outs (the echo's cases run in a namespace of their own: namespace_test.cpp); what lies outside the
// scope goes on as before.

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "base/process.h"
#include "base/sync.h"
#include "base/threads.h"
#include "base/winplat.h"
#include "http/http_test_support.h"
#include "net/cancellation_scope.h"
#include "testing/loopback_http_server.h"
#include "testing/loopback_peers.h"
#include "winsock_fixture.h"

namespace winplat::net_tests {
namespace {

using winplat::testing::HttpReply;
using winplat::testing::LoopbackHttpServer;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr DWORD kScopeDeadlineMs = 300;
constexpr std::uint32_t kLongMs = 60000;  // the waits' own time-outs
constexpr auto kWellBeforeTheirOwn = std::chrono::seconds(20);

enum class Ending { deadline, cancellation };
enum class Waiter { scope_thread, created_thread };

struct Case {
  Ending ending;
  Waiter waiter;
};
constexpr Case kCases[] = {{Ending::deadline, Waiter::scope_thread},
                           {Ending::deadline, Waiter::created_thread},
                           {Ending::cancellation, Waiter::scope_thread},
                           {Ending::cancellation, Waiter::created_thread}};

std::string name_of(const Case& c) {
  return std::string(c.ending == Ending::deadline ? "deadline" : "cancellation") + " on the " +
         (c.waiter == Waiter::scope_thread ? "scope's thread" : "created thread");
}

// A wait under test: answers whether it ended as its time-out.
using Wait = std::function<bool()>;

DWORD WINAPI run_wait(LPVOID wait) { return (*static_cast<const Wait*>(wait))() ? 1 : 0; }

bool on_created_thread(const Wait& wait) {
  const HANDLE thread = CreateThread(nullptr, 0, run_wait, const_cast<Wait*>(&wait), 0, nullptr);
  EXPECT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, 30000), WAIT_OBJECT_0);
  DWORD ended_as_time_out = 0;
  GetExitCodeThread(thread, &ended_as_time_out);
  CloseHandle(thread);
  return ended_as_time_out == 1;
}

// Cancels the scope from another thread a little later: most often the wait has begun by then, and one that
// begins after the cancellation ends at once all the same.
std::thread cancel_soon(CancellationHandle scope) {
  return std::thread([scope] {
    std::this_thread::sleep_for(milliseconds(200));
    scope.cancel();
  });
}

// Runs the wait in a scope ending as each case says, and checks that it ends then, as its time-out.
void expect_ends_with_the_scope(const Wait& wait) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(name_of(c));
    const auto start = Clock::now();
    bool ended_as_time_out = false;
    {
      CancellationScope scope(c.ending == Ending::deadline ? kScopeDeadlineMs : INFINITE);
      std::thread canceller;
      if (c.ending == Ending::cancellation) canceller = cancel_soon(scope.handle());
      ended_as_time_out = c.waiter == Waiter::scope_thread ? wait() : on_created_thread(wait);
      if (canceller.joinable()) canceller.join();
      EXPECT_TRUE(scope.handle().ended());
    }
    const auto waited = Clock::now() - start;
    EXPECT_TRUE(ended_as_time_out);
    EXPECT_LT(waited, kWellBeforeTheirOwn);
    if (c.ending == Ending::deadline) {
      EXPECT_GE(waited, milliseconds(kScopeDeadlineMs));
    }
  }
}

class Scope : public WinsockTest {
 protected:
  void SetUp() override {
    WinsockTest::SetUp();
    seams::set_network_bounds({.connect_ms = kLongMs, .receive_ms = kLongMs, .send_ms = kLongMs});
  }

  // A TCP socket connected to port 80 of a map name; INVALID_SOCKET when the connect failed.
  static SOCKET connect_to(const char* host, int* error = nullptr) {
    int length = 0;
    ADDRINFOA hints{};
    hints.ai_socktype = SOCK_STREAM;
    PADDRINFOA result = nullptr;
    if (getaddrinfo(host, "80", &hints, &result) != 0) return INVALID_SOCKET;
    length = static_cast<int>(result->ai_addrlen);
    const SOCKET s = socket(result->ai_family, SOCK_STREAM, IPPROTO_TCP);
    const int connected = connect(s, result->ai_addr, length);
    if (error) *error = connected == 0 ? 0 : WSAGetLastError();
    freeaddrinfo(result);
    if (connected == 0) return s;
    closesocket(s);
    return INVALID_SOCKET;
  }

  static bool receive_times_out(SOCKET s) {
    char buffer[16];
    return recv(s, buffer, sizeof buffer, 0) == SOCKET_ERROR && WSAGetLastError() == WSAETIMEDOUT;
  }
};

TEST_F(Scope, AReceiveEndsWithTheScope) {
  LoopbackHttpServer server;
  server.hold_silent();
  server.expose_as("silent.test");
  const SOCKET s = connect_to("silent.test");
  ASSERT_NE(s, INVALID_SOCKET);
  expect_ends_with_the_scope([s] { return receive_times_out(s); });
  closesocket(s);
}

TEST_F(Scope, AConnectEndsWithTheScope) {
  winplat::testing::IdleTcpPort port(winplat::testing::IdleTcpPort::Kind::never_accepting);
  seams::map_port(net::Transport::tcp, "", 80, "127.0.0.1", port.port());
  // Fill the listener's backlog: the connect that then waits for an answer ends at a short bound.
  seams::set_network_bounds({.connect_ms = 300, .receive_ms = kLongMs, .send_ms = kLongMs});
  std::vector<SOCKET> queued;
  int error = 0;
  for (int attempt = 0; attempt < 8 && error == 0; ++attempt) {
    if (const SOCKET s = connect_to("127.0.0.41", &error); s != INVALID_SOCKET) queued.push_back(s);
  }
  ASSERT_EQ(error, WSAETIMEDOUT);
  seams::set_network_bounds({.connect_ms = kLongMs, .receive_ms = kLongMs, .send_ms = kLongMs});
  expect_ends_with_the_scope([] {
    int failure = 0;
    return connect_to("127.0.0.41", &failure) == INVALID_SOCKET && failure == WSAETIMEDOUT;
  });
  for (const SOCKET s : queued) closesocket(s);
}

TEST_F(Scope, AnHttpSendAndReadEndWithTheScope) {
  LoopbackHttpServer server;
  server.expose_as("printer.test");
  HttpReply stalled_head;
  stalled_head.fault = HttpReply::Fault::stall_before_headers;
  server.serve("/stall-head", stalled_head);
  HttpReply stalled_body;
  stalled_body.body = std::string(5000, 's');
  stalled_body.fault = HttpReply::Fault::stall_mid_body;
  stalled_body.fault_offset = 100;
  server.serve("/stall-body", stalled_body);

  expect_ends_with_the_scope([] {
    return http_tests::fetch(http_tests::Ask().at(u"/stall-head")).send_error == ERROR_INTERNET_TIMEOUT;
  });
  // Each read waits in the body of a request answered before its scope began.
  std::vector<http_tests::OpenRequest> answered(std::size(kCases));
  for (http_tests::OpenRequest& opened : answered) {
    opened = http_tests::open_request(http_tests::Ask().at(u"/stall-body"));
    ASSERT_TRUE(HttpSendRequestW(opened.request.get(), nullptr, 0, nullptr, 0)) << GetLastError();
  }
  std::size_t next = 0;
  expect_ends_with_the_scope([&] {
    http_tests::Fetched fetched;
    http_tests::read_body(answered.at(next++).request.get(), fetched);
    return fetched.body.size() == stalled_body.fault_offset && fetched.read_error == ERROR_INTERNET_TIMEOUT;
  });
}

TEST_F(Scope, AProcessWaitEndsWithTheScope) {
  const std::u16string program = to_windows_path(winplat::testing::test_bin_dir() / "net_peer_idle");
  std::u16string line = u"net_peer_idle";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION idle{};
  ASSERT_TRUE(CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &idle));
  const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  expect_ends_with_the_scope([&] { return WaitForSingleObject(idle.hProcess, kLongMs) == WAIT_TIMEOUT; });
  expect_ends_with_the_scope([&] {
    const HANDLE both[] = {event, idle.hProcess};
    return WaitForMultipleObjects(2, both, FALSE, kLongMs) == WAIT_TIMEOUT;
  });
  {
    // A wait on no process goes on to its own time-out.
    CancellationScope scope;
    scope.cancel();
    const auto start = Clock::now();
    EXPECT_EQ(WaitForSingleObject(event, 300), WAIT_TIMEOUT);
    EXPECT_GE(Clock::now() - start, milliseconds(300));
  }
  CloseHandle(event);
  EXPECT_TRUE(TerminateProcess(idle.hProcess, 1));
  EXPECT_EQ(WaitForSingleObject(idle.hProcess, 30000), WAIT_OBJECT_0);
  CloseHandle(idle.hThread);
  CloseHandle(idle.hProcess);
}

TEST_F(Scope, AScopeEndsWithTheOneAroundIt) {
  LoopbackHttpServer server;
  server.hold_silent();
  server.expose_as("silent.test");
  const SOCKET s = connect_to("silent.test");
  ASSERT_NE(s, INVALID_SOCKET);
  {
    CancellationScope outer;
    CancellationHandle inner_scope;
    {
      // Cancelling the inner scope leaves the outer one running.
      CancellationScope inner;
      inner.cancel();
      EXPECT_TRUE(receive_times_out(s));
    }
    EXPECT_FALSE(outer.handle().ended());
    std::thread canceller = cancel_soon(outer.handle());
    {
      CancellationScope inner(INFINITE);
      inner_scope = inner.handle();
      EXPECT_TRUE(receive_times_out(s));
    }
    canceller.join();
    EXPECT_TRUE(inner_scope.ended());
  }
  closesocket(s);
}

TEST_F(Scope, OutsideTheScopeNothingChanges) {
  LoopbackHttpServer server;
  winplat::testing::HttpReply reply;
  reply.body = "kept";
  server.serve("/kept", reply);
  server.expose_as("kept.test");
  LoopbackHttpServer silent;
  silent.hold_silent();
  silent.expose_as("silent.test", "127.0.0.42");

  const SOCKET outside = connect_to("kept.test");
  const SOCKET quiet = connect_to("silent.test");
  ASSERT_NE(outside, INVALID_SOCKET);
  ASSERT_NE(quiet, INVALID_SOCKET);
  const DWORD own_timeout_ms = 600;
  ASSERT_EQ(setsockopt(quiet, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&own_timeout_ms),
                       sizeof own_timeout_ms),
            0);
  // A thread outside the scope waits through the cancellation to its own time-out.
  Clock::duration waited_outside{};
  bool outside_timed_out = false;
  std::thread bystander([&] {
    const auto start = Clock::now();
    outside_timed_out = receive_times_out(quiet);
    waited_outside = Clock::now() - start;
  });

  SOCKET inside = INVALID_SOCKET;
  {
    CancellationScope scope;
    inside = connect_to("kept.test");
    EXPECT_NE(inside, INVALID_SOCKET);
    std::this_thread::sleep_for(milliseconds(100));
    scope.cancel();
    // Inside the ended scope every network call fails at once as its time-out, whatever its socket.
    EXPECT_TRUE(receive_times_out(inside));
    EXPECT_EQ(send(outside, "x", 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);
    Lookup lookup = look_up("kept.test", "80");
    EXPECT_EQ(lookup.error, WSATRY_AGAIN);
    // So does an HTTP send, to a name or to an address.
    for (const http_tests::Ask& ask :
         {http_tests::Ask().on(u"kept.test").at(u"/kept"), http_tests::Ask().on(u"127.0.0.1", server.port())}) {
      EXPECT_EQ(http_tests::fetch(ask).send_error, static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
    }
  }
  bystander.join();
  EXPECT_TRUE(outside_timed_out);
  EXPECT_GE(waited_outside, milliseconds(own_timeout_ms));

  // Back outside: the socket opened outside works on, the one opened inside was shut down.
  const std::string request = "GET /kept HTTP/1.0\r\nHost: kept.test\r\n\r\n";
  ASSERT_EQ(send(outside, request.data(), static_cast<int>(request.size()), 0), static_cast<int>(request.size()));
  std::string answer;
  char buffer[512];
  for (int got; (got = recv(outside, buffer, sizeof buffer, 0)) > 0;) {
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  EXPECT_TRUE(answer.ends_with("\r\n\r\nkept")) << answer;
  EXPECT_EQ(send(inside, request.data(), static_cast<int>(request.size()), 0), SOCKET_ERROR);
  EXPECT_EQ(look_up("kept.test", "80").error, 0);
  for (const SOCKET s : {outside, quiet, inside}) closesocket(s);
}

}  // namespace
}  // namespace winplat::net_tests
