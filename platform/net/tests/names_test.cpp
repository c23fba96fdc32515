// gethostbyname, getnameinfo and the address texts.

#include "winsock_fixture.h"

namespace winplat::net_tests {
namespace {

// Walks h_addr_list up to its closing null pointer and formats each entry as dotted text. It is
// only meaningful for AF_INET entries, whose entries are 4 bytes long.
std::vector<std::string> addresses_of(const hostent* entry) {
  std::vector<std::string> texts;
  for (char** address = entry->h_addr_list; *address; ++address) {
    in_addr value{};
    // The entries are char pointers into the hostent's storage, so the 4 bytes are copied into an
    // in_addr rather than read through a cast pointer.
    std::memcpy(&value, *address, sizeof value);
    // inet_ntoa answers a buffer it reuses on the next call, so each text is copied into the
    // vector before the loop formats the next one.
    texts.push_back(inet_ntoa(value));
  }
  return texts;
}

TEST_F(WinsockTest, HostByNameGivesTheMappedIpv4Addresses) {
  // The map holds one IPv6 and two IPv4 addresses. gethostbyname keeps only the IPv4 ones, in map
  // order. It matches the name regardless of case but answers h_name with the text as asked.
  seams::map_host("printer.test", {"fd00::9", "127.0.0.9", "127.0.0.10"});
  const hostent* entry = gethostbyname("PRINTER.test");
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->h_name, "PRINTER.test");
  EXPECT_EQ(entry->h_addrtype, AF_INET);
  EXPECT_EQ(entry->h_length, 4);
  EXPECT_EQ(entry->h_aliases[0], nullptr);
  EXPECT_EQ(addresses_of(entry), (std::vector<std::string>{"127.0.0.9", "127.0.0.10"}));

  // A numeric text needs no map entry and comes back as its single address.
  entry = gethostbyname("10.1.2.3");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(addresses_of(entry), std::vector<std::string>{"10.1.2.3"});
}

TEST_F(WinsockTest, HostByNameFailsWithTheResolutionCode) {
  // A name mapped only to IPv6 has nothing gethostbyname can give, so it fails with WSANO_DATA. A
  // fail_host code is reported as set, and an unmapped name gives WSAHOST_NOT_FOUND.
  seams::map_host("v6-only.test", {"fd00::9"});
  seams::fail_host("again.test", WSATRY_AGAIN);
  const std::pair<const char*, int> cases[] = {
      {"v6-only.test", WSANO_DATA}, {"again.test", WSATRY_AGAIN}, {"nowhere.test", WSAHOST_NOT_FOUND}};
  for (const auto& [name, error] : cases) {
    // The last error is cleared first, so a value left by an earlier case cannot satisfy the
    // check.
    WSASetLastError(0);
    EXPECT_EQ(gethostbyname(name), nullptr) << name;
    EXPECT_EQ(WSAGetLastError(), error) << name;
  }
}

// error is getnameinfo's expected return; host and the port are compared only when it is 0.
struct NameInfoCase {
  const char* address;
  const char* port;
  int flags;
  int error;
  const char* host;
};

TEST_F(WinsockTest, NameInfoAnswersNumbersOrMappedNames) {
  // The answers are lowercase, and the IPv6 address finds the same name. NI_NOFQDN cuts at the
  // first dot, so "printer.example.test" gives "printer". An unmapped address falls back to its
  // numeric text unless NI_NAMEREQD is set. A link-local address keeps its "%3" zone.
  seams::map_host("Printer.Example.test", {"127.0.0.9", "fd00::9"});
  const NameInfoCase cases[] = {
      {"127.0.0.9", "515", NI_NUMERICHOST, 0, "127.0.0.9"},
      {"127.0.0.9", "515", 0, 0, "printer.example.test"},
      {"fd00::9", "515", 0, 0, "printer.example.test"},
      {"127.0.0.9", "515", NI_NOFQDN, 0, "printer"},
      {"127.0.0.77", "515", 0, 0, "127.0.0.77"},
      {"127.0.0.77", "515", NI_NAMEREQD, WSAHOST_NOT_FOUND, ""},
      {"fe80::1%3", "515", 0, 0, "fe80::1%3"},
  };
  for (const auto& c : cases) {
    int length = 0;
    const SOCKADDR_STORAGE address = address_of(c.address, c.port, length);
    // A length of 0 means address_of could not parse the text.
    ASSERT_GT(length, 0) << c.address;
    char host[NI_MAXHOST] = {};
    char service[NI_MAXSERV] = {};
    EXPECT_EQ(getnameinfo(reinterpret_cast<const sockaddr*>(&address), static_cast<socklen_t>(length), host,
                          sizeof host, service, sizeof service, c.flags),
              c.error)
        << c.address << " flags " << c.flags;
    // A failing call's buffers are not checked.
    if (c.error != 0) continue;
    EXPECT_STREQ(host, c.host) << c.address << " flags " << c.flags;
    EXPECT_STREQ(service, c.port);
  }
}

TEST_F(WinsockTest, NameInfoRefusesShortBuffersAndAddresses) {
  int length = 0;
  const SOCKADDR_STORAGE address = address_of("127.0.0.9", "80", length);
  char host[9];
  EXPECT_EQ(getnameinfo(reinterpret_cast<const sockaddr*>(&address), static_cast<socklen_t>(length), host, sizeof host,
                        nullptr, 0, NI_NUMERICHOST),
            WSAEFAULT);
  char enough[10];
  EXPECT_EQ(getnameinfo(reinterpret_cast<const sockaddr*>(&address), static_cast<socklen_t>(length), enough,
                        sizeof enough, nullptr, 0, NI_NUMERICHOST),
            0);
  EXPECT_STREQ(enough, "127.0.0.9");
  // A length of 8 is shorter than a sockaddr_in and is refused with WSAEFAULT.
  EXPECT_EQ(getnameinfo(reinterpret_cast<const sockaddr*>(&address), 8, enough, sizeof enough, nullptr, 0, 0),
            WSAEFAULT);
}

TEST(WinsockAddressTexts, InetAddrTakesWindowsForms) {
  const std::pair<const char*, const char*> cases[] = {
      {"10.1.2.3", "10.1.2.3"},
      {"127.1", "127.0.0.1"},
      {"10.1.515", "10.1.2.3"},
      {"0x7f.0.0.1", "127.0.0.1"},
      {"012.0.0.1", "10.0.0.1"},
      {"167838211", "10.1.2.3"},
      {"255.255.255.255", "255.255.255.255"},
  };
  for (const auto& [text, dotted] : cases) {
    in_addr value{};
    value.s_addr = inet_addr(text);
    EXPECT_STREQ(inet_ntoa(value), dotted) << text;
  }
  // The bad texts are an empty text, five parts, a part above 255, a trailing space, letters, an 8
  // in octal, and an empty part.
  for (const char* bad : {"", "1.2.3.4.5", "256.1.1.1", "1.2.3.4 ", "a.b.c.d", "08.1.1.1", "1..2"})
    EXPECT_EQ(inet_addr(bad), INADDR_NONE) << bad;
  EXPECT_EQ(inet_addr(nullptr), INADDR_NONE);
}

TEST(WinsockAddressTexts, ByteOrderIsNetworkOrder) {
  // These expected values hold on a little-endian host, where network order swaps the bytes.
  EXPECT_EQ(htons(0x1234), 0x3412);
  EXPECT_EQ(ntohs(0x3412), 0x1234);
  EXPECT_EQ(htonl(0x7f000001u), 0x0100007fu);
  EXPECT_EQ(ntohl(0x0100007fu), 0x7f000001u);
}

}  // namespace
}  // namespace winplat::net_tests
