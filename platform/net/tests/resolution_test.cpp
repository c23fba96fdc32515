// Name resolution: the hosts map is the only source of names; numeric texts, zones and the no-node form.

#include <fstream>
#include <sstream>

#include "winsock_fixture.h"

namespace winplat::net_tests {
namespace {

using Texts = std::vector<std::string>;

// node and service may be null. error is the expected return and, when nonzero, the last error
// too. addresses are the numeric texts in result order.
struct ResolutionCase {
  const char* name;
  const char* node;
  const char* service;
  int family;
  int flags;
  int error;
  Texts addresses;
};

class Resolution : public WinsockTest, public ::testing::WithParamInterface<ResolutionCase> {
 protected:
  void SetUp() override {
    // The base SetUp runs before the map entries are added.
    WinsockTest::SetUp();
    seams::map_host("printer-v4.test", {"127.0.0.21"});
    seams::map_host("printer-v6.test", {"fd00::21"});
    seams::map_host("printer-both.test", {"fd00::22", "127.0.0.22"});
    // Each failing name makes resolution answer its code; the set_ cases in the table pair these
    // codes with the Winsock error constants they expect back.
    seams::fail_host("again.test", 11002);
    seams::fail_host("no-recovery.test", 11003);
    seams::fail_host("no-data.test", 11004);
    seams::fail_host("not-found.test", 11001);
    seams::fail_host("net-down.test", 10050);
  }
};

TEST_P(Resolution, AnswersFromTheMapOnly) {
  const auto& c = GetParam();
  WSASetLastError(0);
  const Lookup lookup = look_up(c.node, c.service, c.family, c.flags);
  EXPECT_EQ(lookup.error, c.error);
  // On success the last error is not checked, only the addresses.
  if (c.error != 0) {
    EXPECT_EQ(WSAGetLastError(), c.error);
  }
  EXPECT_EQ(lookup.addresses, c.addresses);
}

// Cases are named by their first field, which becomes the test name suffix, so each must be unique
// and usable in an identifier. AI_NUMERICHOST refuses names, and a numeric text of the other
// family fails. A zone given as an interface name becomes its index ("lo" gives 1). With no node,
// the loopback addresses are returned, or the wildcard ones with AI_PASSIVE. Service names are
// refused with WSATYPE_NOT_FOUND, as is an unknown flag with WSAEINVAL.
INSTANTIATE_TEST_SUITE_P(
    Table, Resolution,
    ::testing::Values(
        ResolutionCase{"v4", "printer-v4.test", nullptr, AF_UNSPEC, 0, 0, {"127.0.0.21"}},
        ResolutionCase{"v6", "printer-v6.test", nullptr, AF_UNSPEC, 0, 0, {"fd00::21"}},
        ResolutionCase{"both_in_map_order", "printer-both.test", nullptr, AF_UNSPEC, 0, 0, {"fd00::22", "127.0.0.22"}},
        ResolutionCase{"both_v4_only", "printer-both.test", nullptr, AF_INET, 0, 0, {"127.0.0.22"}},
        ResolutionCase{"both_v6_only", "printer-both.test", nullptr, AF_INET6, 0, 0, {"fd00::22"}},
        ResolutionCase{"case_blind", "PRINTER-V4.Test", "80", AF_UNSPEC, 0, 0, {"127.0.0.21"}},
        ResolutionCase{"family_without_address", "printer-v4.test", nullptr, AF_INET6, 0, WSANO_DATA, {}},
        ResolutionCase{"unknown", "nowhere.test", nullptr, AF_UNSPEC, 0, WSAHOST_NOT_FOUND, {}},
        ResolutionCase{"set_11001", "not-found.test", nullptr, AF_UNSPEC, 0, WSAHOST_NOT_FOUND, {}},
        ResolutionCase{"set_11002", "again.test", nullptr, AF_UNSPEC, 0, WSATRY_AGAIN, {}},
        ResolutionCase{"set_11003", "no-recovery.test", nullptr, AF_UNSPEC, 0, WSANO_RECOVERY, {}},
        ResolutionCase{"set_11004", "no-data.test", nullptr, AF_UNSPEC, 0, WSANO_DATA, {}},
        ResolutionCase{"set_other_code", "net-down.test", nullptr, AF_UNSPEC, 0, WSAENETDOWN, {}},
        ResolutionCase{
            "name_numeric_only", "printer-v4.test", nullptr, AF_UNSPEC, AI_NUMERICHOST, WSAHOST_NOT_FOUND, {}},
        ResolutionCase{"numeric_v4", "10.9.8.7", nullptr, AF_UNSPEC, AI_NUMERICHOST, 0, {"10.9.8.7"}},
        ResolutionCase{"numeric_short_form", "127.1", nullptr, AF_UNSPEC, 0, 0, {"127.0.0.1"}},
        ResolutionCase{"numeric_other_family", "10.9.8.7", nullptr, AF_INET6, 0, WSAHOST_NOT_FOUND, {}},
        ResolutionCase{"zone_index", "fe80::1%7", nullptr, AF_UNSPEC, AI_NUMERICHOST, 0, {"fe80::1%7"}},
        ResolutionCase{"zone_interface_name", "fe80::1%lo", nullptr, AF_UNSPEC, AI_NUMERICHOST, 0, {"fe80::1%1"}},
        ResolutionCase{
            "zone_unknown_interface", "fe80::1%nosuch0", nullptr, AF_UNSPEC, AI_NUMERICHOST, WSAHOST_NOT_FOUND, {}},
        ResolutionCase{"localhost", "localhost", nullptr, AF_UNSPEC, 0, 0, {"::1", "127.0.0.1"}},
        ResolutionCase{"no_node", nullptr, "0", AF_UNSPEC, 0, 0, {"::1", "127.0.0.1"}},
        ResolutionCase{"no_node_v4", nullptr, "0", AF_INET, 0, 0, {"127.0.0.1"}},
        ResolutionCase{"no_node_passive", nullptr, "0", AF_UNSPEC, AI_PASSIVE, 0, {"::", "0.0.0.0"}},
        ResolutionCase{"neither_node_nor_service", nullptr, nullptr, AF_UNSPEC, 0, WSAHOST_NOT_FOUND, {}},
        ResolutionCase{"service_name", "printer-v4.test", "http", AF_UNSPEC, 0, WSATYPE_NOT_FOUND, {}},
        ResolutionCase{"unknown_family", "printer-v4.test", nullptr, 10, 0, WSAEAFNOSUPPORT, {}},
        ResolutionCase{"unknown_flag", "printer-v4.test", nullptr, AF_UNSPEC, 0x100, WSAEINVAL, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WinsockTest, ResultRecordsHaveWindowsValues) {
  seams::map_host("printer.test", {"fd00::5", "127.0.0.5"});
  ADDRINFOA hints{};
  hints.ai_flags = AI_CANONNAME;
  hints.ai_socktype = SOCK_DGRAM;
  hints.ai_protocol = IPPROTO_UDP;
  PADDRINFOA result = nullptr;
  ASSERT_EQ(getaddrinfo("Printer.test", "515", &hints, &result), 0);
  ASSERT_NE(result, nullptr);
  // 23 is AF_INET6 as Windows numbers it, and 28 and 16 are the sizes of sockaddr_in6 and
  // sockaddr_in. The IPv6 record comes first because the map lists it first.
  EXPECT_EQ(result->ai_family, 23);
  EXPECT_EQ(result->ai_socktype, SOCK_DGRAM);
  EXPECT_EQ(result->ai_protocol, IPPROTO_UDP);
  EXPECT_EQ(result->ai_addrlen, 28u);
  // The canonical name keeps the case of the asked text and is set only on the first record.
  EXPECT_STREQ(result->ai_canonname, "Printer.test");
  const auto* v6 = reinterpret_cast<const sockaddr_in6*>(result->ai_addr);
  EXPECT_EQ(v6->sin6_family, 23);
  // The port is stored in network order in both records.
  EXPECT_EQ(v6->sin6_port, htons(515));
  EXPECT_EQ(v6->sin6_addr.s6_addr[0], 0xfd);
  EXPECT_EQ(v6->sin6_addr.s6_addr[15], 5);
  const ADDRINFOA* second = result->ai_next;
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->ai_family, AF_INET);
  EXPECT_EQ(second->ai_addrlen, 16u);
  EXPECT_EQ(second->ai_canonname, nullptr);
  const auto* v4 = reinterpret_cast<const sockaddr_in*>(second->ai_addr);
  EXPECT_EQ(v4->sin_port, htons(515));
  EXPECT_EQ(v4->sin_addr.s_addr, inet_addr("127.0.0.5"));
  EXPECT_EQ(second->ai_next, nullptr);
  freeaddrinfo(result);
}

TEST_F(WinsockTest, WideFormAnswersAsTheAnsiForm) {
  seams::map_host("printer.test", {"127.0.0.5"});
  ADDRINFOW hints{};
  hints.ai_flags = AI_CANONNAME;
  PADDRINFOW result = nullptr;
  ASSERT_EQ(GetAddrInfoW(u"printer.test", u"80", &hints, &result), 0);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(std::u16string(result->ai_canonname), u"printer.test");
  EXPECT_EQ(numeric_host(result->ai_addr, result->ai_addrlen), "127.0.0.5");
  FreeAddrInfoW(result);
  result = nullptr;
  // A failed wide lookup leaves the result pointer null.
  EXPECT_EQ(GetAddrInfoW(u"nowhere.test", nullptr, nullptr, &result), WSAHOST_NOT_FOUND);
  EXPECT_EQ(result, nullptr);
}

// Every name the host itself would resolve through /etc/hosts (other than localhost), and its own name.
TEST_F(WinsockTest, NamesOnlyTheHostKnowsAreUnknown) {
  std::vector<std::string> names;
  std::ifstream hosts("/etc/hosts");
  for (std::string line; std::getline(hosts, line);) {
    // Anything after '#' is dropped, and the first word of a line is its address. localhost is
    // left out because the resolver answers it itself.
    std::istringstream words(line.substr(0, line.find('#')));
    std::string address;
    words >> address;
    for (std::string name; words >> name;)
      if (name != "localhost") names.push_back(name);
  }
  std::ifstream own("/proc/sys/kernel/hostname");
  if (std::string name; std::getline(own, name) && !name.empty()) names.push_back(name);
  ASSERT_FALSE(names.empty());
  for (const auto& name : names) {
    // Both getaddrinfo and gethostbyname must answer from the map alone, never from the host's own
    // files or name.
    EXPECT_EQ(look_up(name.c_str(), nullptr).error, WSAHOST_NOT_FOUND) << name;
    EXPECT_EQ(gethostbyname(name.c_str()), nullptr) << name;
    EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND) << name;
  }
}

TEST_F(WinsockTest, ResolutionNeedsTheSocketLibrary) {
  // Undoing the fixture's startup makes both resolution paths fail with WSANOTINITIALISED.
  ASSERT_EQ(WSACleanup(), 0);
  EXPECT_EQ(look_up("localhost", nullptr).error, WSANOTINITIALISED);
  EXPECT_EQ(gethostbyname("localhost"), nullptr);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  WSADATA data;
  // The library is started again, so the test ends with it started as it found it.
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
}

}  // namespace
}  // namespace winplat::net_tests
