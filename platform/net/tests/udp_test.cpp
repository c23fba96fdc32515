// UDP through the port map: the discovery destinations (IPv4 limited broadcast and IPv6 all-nodes, port 515)
// reach a loopback responder and its replies come back; datagrams longer than the buffer are dropped.

#include "testing/loopback_peers.h"
#include "winsock_fixture.h"

namespace winplat::net_tests {
namespace {

using winplat::testing::UdpResponder;

// As in Tcp, each socket from open is recorded and closed in TearDown before the fixture's
// WSACleanup.
class Udp : public WinsockTest {
 protected:
  void TearDown() override {
    for (const SOCKET s : sockets_) closesocket(s);
    WinsockTest::TearDown();
  }

  // The socket is recorded even when socket fails, and callers check the result themselves.
  SOCKET open(int family) {
    const SOCKET s = socket(family, SOCK_DGRAM, IPPROTO_UDP);
    sockets_.push_back(s);
    return s;
  }

  // Waits for the socket to be readable, in the product's 250 ms windows, up to 4 s.
  static bool readable(SOCKET s) {
    for (int window = 0; window < 16; ++window) {
      fd_set read_set;
      FD_ZERO(&read_set);
      FD_SET(s, &read_set);
      timeval span{0, 250000};
      // Winsock's select ignores its first argument. A result of 0 means this window passed with
      // nothing to read, and a negative result ends the wait with false at once.
      const int ready = select(0, &read_set, nullptr, nullptr, &span);
      if (ready < 0) return false;
      // s is the only socket in the set, so a positive count should mean s itself is readable.
      if (ready > 0) return FD_ISSET(s, &read_set) != 0;
    }
    return false;
  }

  std::vector<SOCKET> sockets_;
};

// The family to open, the discovery address sent to, and the loopback address the responder
// listens on and answers from.
struct Destination {
  int family;
  const char* address;
  const char* responder;
};

TEST_F(Udp, DiscoveryDestinationsReachTheMappedResponder) {
  for (const Destination& d :
       {Destination{AF_INET, "255.255.255.255", "127.0.0.1"}, Destination{AF_INET6, "FF02::1", "::1"}}) {
    // Each query gets one reply datagram: "reply to " (9 bytes) plus "query" (5 bytes) makes the
    // 14 bytes checked below.
    UdpResponder responder(d.responder,
                           [](const std::string& query) { return std::vector<std::string>{"reply to " + query}; });
    responder.answer_for(d.address, 515);
    const SOCKET s = open(d.family);
    ASSERT_NE(s, INVALID_SOCKET);
    const BOOL on = TRUE;
    // Only the IPv4 limited broadcast needs SO_BROADCAST. The IPv6 all-nodes send goes without it.
    if (d.family == AF_INET) {
      ASSERT_EQ(setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on), 0);
    }
    int length = 0;
    const SOCKADDR_STORAGE to = address_of(d.address, "515", length);
    ASSERT_EQ(sendto(s, "query", 5, 0, reinterpret_cast<const sockaddr*>(&to), length), 5);
    ASSERT_TRUE(readable(s)) << d.address;
    char buffer[1024];
    SOCKADDR_STORAGE from{};
    // Tells recvfrom how many bytes `from` can hold; recvfrom replaces it with the length of the
    // sender's address.
    int from_length = 128;
    const int got = recvfrom(s, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &from_length);
    ASSERT_EQ(got, 14) << d.address << " " << WSAGetLastError();
    EXPECT_EQ(std::string(buffer, 14), "reply to query");
    // The reply's source must be the responder's own address, not the discovery address it was
    // sent to.
    EXPECT_EQ(numeric_host(reinterpret_cast<const sockaddr*>(&from), static_cast<std::size_t>(from_length)),
              d.responder);
    // Reading sin_port through sockaddr_in also works for the IPv6 case, because sin6_port sits at
    // the same offset after the family field.
    EXPECT_EQ(reinterpret_cast<const sockaddr_in*>(&from)->sin_port, htons(responder.port()));
    EXPECT_EQ(responder.received(), std::vector<std::string>{"query"});
  }
}

// The responder never answers here, and the send is refused with WSAEACCES because SO_BROADCAST
// was not set.
TEST_F(Udp, BroadcastNeedsTheBroadcastOption) {
  UdpResponder responder("127.0.0.1", [](const std::string&) { return std::vector<std::string>{}; });
  responder.answer_for("255.255.255.255", 515);
  const SOCKET s = open(AF_INET);
  int length = 0;
  const SOCKADDR_STORAGE to = address_of("255.255.255.255", "515", length);
  EXPECT_EQ(sendto(s, "query", 5, 0, reinterpret_cast<const sockaddr*>(&to), length), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEACCES);
}

// The first reply is 1025 bytes against a 1024-byte buffer. recvfrom fails with WSAEMSGSIZE but
// still fills the buffer, as buffer[1023] shows. The extra byte is dropped with that datagram, so
// the next read gets "next" whole.
TEST_F(Udp, LongerDatagramFailsAndTheNextIsReadWhole) {
  UdpResponder responder("127.0.0.1", [](const std::string&) {
    return std::vector<std::string>{std::string(1025, 'x'), "next"};
  });
  responder.answer_for("", 515);
  const SOCKET s = open(AF_INET);
  int length = 0;
  const SOCKADDR_STORAGE to = address_of("127.0.0.41", "515", length);
  ASSERT_EQ(sendto(s, "query", 5, 0, reinterpret_cast<const sockaddr*>(&to), length), 5);
  char buffer[1024];
  SOCKADDR_STORAGE from{};
  int from_length = sizeof from;
  ASSERT_TRUE(readable(s));
  EXPECT_EQ(recvfrom(s, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &from_length), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEMSGSIZE);
  EXPECT_EQ(buffer[1023], 'x');
  ASSERT_TRUE(readable(s));
  // Reset because the first recvfrom may have changed from_length.
  from_length = sizeof from;
  ASSERT_EQ(recvfrom(s, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &from_length), 4);
  EXPECT_EQ(std::string(buffer, 4), "next");
}

// answered gets an echo of its query. quiet is an IPv6 socket that never sends, so it never has
// anything to read.
TEST_F(Udp, SelectReportsOnlyReadySockets) {
  UdpResponder responder("127.0.0.1", [](const std::string& query) { return std::vector<std::string>{query}; });
  responder.answer_for("127.0.0.42", 515);
  const SOCKET answered = open(AF_INET);
  const SOCKET quiet = open(AF_INET6);
  int length = 0;
  const SOCKADDR_STORAGE to = address_of("127.0.0.42", "515", length);
  ASSERT_EQ(sendto(answered, "q", 1, 0, reinterpret_cast<const sockaddr*>(&to), length), 1);
  ASSERT_TRUE(readable(answered));
  fd_set read_set;
  FD_ZERO(&read_set);
  FD_SET(quiet, &read_set);
  FD_SET(answered, &read_set);
  FD_SET(answered, &read_set);  // once only
  EXPECT_EQ(read_set.fd_count, 2u);
  timeval none{0, 0};
  // With a zero timeout, select returns at once and rewrites the set to hold only the ready
  // sockets, which leaves one entry, answered.
  EXPECT_EQ(select(0, &read_set, nullptr, nullptr, &none), 1);
  ASSERT_EQ(read_set.fd_count, 1u);
  EXPECT_EQ(read_set.fd_array[0], answered);
  EXPECT_FALSE(FD_ISSET(quiet, &read_set));

  FD_ZERO(&read_set);
  FD_SET(quiet, &read_set);
  // A set with no ready socket comes back emptied.
  EXPECT_EQ(select(0, &read_set, nullptr, nullptr, &none), 0);
  EXPECT_EQ(read_set.fd_count, 0u);

  // Passing no sets at all gives WSAEINVAL, and a set holding a non-socket value gives
  // WSAENOTSOCK.
  EXPECT_EQ(select(0, static_cast<fd_set*>(nullptr), nullptr, nullptr, &none), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
  FD_ZERO(&read_set);
  FD_SET(static_cast<SOCKET>(12345), &read_set);
  EXPECT_EQ(select(0, &read_set, nullptr, nullptr, &none), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

// FD_CLR moves the later entries down instead of leaving a gap. The set then has 3 entries plus
// 100 more offered, 103 in all, and the count stops at FD_SETSIZE.
TEST(WinsockFdSet, ClearKeepsTheOrderOfTheRest) {
  fd_set set;
  FD_ZERO(&set);
  for (SOCKET s = 1; s <= 4; ++s) FD_SET(s, &set);
  FD_CLR(2, &set);
  ASSERT_EQ(set.fd_count, 3u);
  EXPECT_EQ(set.fd_array[0], 1u);
  EXPECT_EQ(set.fd_array[1], 3u);
  EXPECT_EQ(set.fd_array[2], 4u);
  for (SOCKET s = 100; s < 200; ++s) FD_SET(s, &set);
  EXPECT_EQ(set.fd_count, static_cast<u_int>(FD_SETSIZE));
}

}  // namespace
}  // namespace winplat::net_tests
