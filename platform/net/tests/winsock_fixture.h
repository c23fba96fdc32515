#pragma once
// What the network tests share: a fresh machine root with the socket library started, and small helpers
// over the Winsock calls.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/network_seams.h"
#include "net/ws2tcpip.h"
#include "testing/machine_root_fixture.h"

namespace winplat::net_tests {

class WinsockTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  }
  void TearDown() override { EXPECT_EQ(WSACleanup(), 0); }
};

// The numeric text of a socket address ("10.1.2.3", "fe80::1%1").
inline std::string numeric_host(const sockaddr* address, std::size_t length) {
  char host[NI_MAXHOST] = {};
  if (getnameinfo(address, static_cast<socklen_t>(length), host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0)
    return "?";
  return host;
}

// What getaddrinfo answers: its code and the numeric texts of its addresses, in order.
struct Lookup {
  int error = 0;
  std::vector<std::string> addresses;
};

inline Lookup look_up(const char* node, const char* service, int family = AF_UNSPEC, int flags = 0,
                      int socktype = SOCK_STREAM, int protocol = IPPROTO_TCP) {
  ADDRINFOA hints{};
  hints.ai_flags = flags;
  hints.ai_family = family;
  hints.ai_socktype = socktype;
  hints.ai_protocol = protocol;
  PADDRINFOA result = nullptr;
  Lookup lookup;
  lookup.error = getaddrinfo(node, service, &hints, &result);
  for (const ADDRINFOA* entry = result; entry; entry = entry->ai_next)
    lookup.addresses.push_back(numeric_host(entry->ai_addr, entry->ai_addrlen));
  freeaddrinfo(result);
  return lookup;
}

// A socket address for a numeric text and port, through getaddrinfo.
inline SOCKADDR_STORAGE address_of(const char* host, const char* port, int& length) {
  ADDRINFOA hints{};
  hints.ai_flags = AI_NUMERICHOST;
  PADDRINFOA result = nullptr;
  SOCKADDR_STORAGE address{};
  length = 0;
  if (getaddrinfo(host, port, &hints, &result) == 0) {
    std::memcpy(&address, result->ai_addr, result->ai_addrlen);
    length = static_cast<int>(result->ai_addrlen);
  }
  freeaddrinfo(result);
  return address;
}

}  // namespace winplat::net_tests
