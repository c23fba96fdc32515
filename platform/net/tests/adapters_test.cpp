// GetAdaptersAddresses in the tests' own network namespace: Windows' size protocol, an answer that lies wholly
// inside the caller's buffer, and the arguments it refuses. (A namespace with veth pairs: namespace_test.cpp.)

#include <cstring>
#include <vector>

#include "net/iphlpapi.h"
#include "testing/machine_root_fixture.h"

namespace winplat::net_tests {
namespace {

using Adapters = winplat::testing::MachineRootTest;

TEST_F(Adapters, TheSizeProtocolAsksForExactlyWhatTheAnswerTakes) {
  ULONG needed = 0;
  // A null buffer with size 0 is the size query; needed receives the full answer size.
  ASSERT_EQ(GetAdaptersAddresses(AF_INET6, 0, nullptr, nullptr, &needed), static_cast<ULONG>(ERROR_BUFFER_OVERFLOW));
  ASSERT_GE(needed, sizeof(IP_ADAPTER_ADDRESSES));
  // 64 spare bytes, filled with 0xEE, reveal any write and any pointer into memory past the
  // answer.
  std::vector<BYTE> buffer(needed + 64, 0xEE);
  // One byte short must be refused, and size must be raised to exactly needed.
  ULONG size = needed - 1;
  EXPECT_EQ(GetAdaptersAddresses(AF_INET6, 0, nullptr, reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data()), &size),
            static_cast<ULONG>(ERROR_BUFFER_OVERFLOW));
  EXPECT_EQ(size, needed);
  EXPECT_EQ(buffer[0], 0xEE) << "a refused call writes nothing";

  // size now equals needed, as set by the refused call.
  ASSERT_EQ(GetAdaptersAddresses(AF_INET6, 0, nullptr, reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data()), &size),
            static_cast<ULONG>(ERROR_SUCCESS));
  const BYTE* begin = buffer.data();
  // The range ends at needed, not at the buffer's end, so anything placed in the spare bytes fails
  // inside.
  const BYTE* end = begin + needed;
  const auto inside = [&](const void* pointer, std::size_t bytes) {
    const auto* at = static_cast<const BYTE*>(pointer);
    return at >= begin && at + bytes <= end;
  };
  const auto text_inside = [&](const char16_t* text) {
    // One character is checked before the length is measured.
    return inside(text, sizeof(char16_t)) && inside(text, (std::char_traits<char16_t>::length(text) + 1) * 2);
  };
  int loopbacks = 0;
  for (auto* adapter = reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data()); adapter; adapter = adapter->Next) {
    SCOPED_TRACE(adapter->AdapterName);
    EXPECT_TRUE(inside(adapter, sizeof *adapter));
    EXPECT_EQ(adapter->Length, sizeof *adapter);
    EXPECT_TRUE(inside(adapter->AdapterName, std::strlen(adapter->AdapterName) + 1));
    EXPECT_TRUE(text_inside(adapter->FriendlyName));
    EXPECT_TRUE(text_inside(adapter->Description));
    EXPECT_TRUE(text_inside(adapter->DnsSuffix));
    EXPECT_EQ(adapter->Ipv6IfIndex, adapter->IfIndex);
    for (auto* unicast = adapter->FirstUnicastAddress; unicast; unicast = unicast->Next) {
      EXPECT_TRUE(inside(unicast, sizeof *unicast));
      // Because the query is AF_INET6, every unicast address must be a full sockaddr_in6.
      EXPECT_TRUE(inside(unicast->Address.lpSockaddr, sizeof(sockaddr_in6)));
      EXPECT_EQ(unicast->Address.iSockaddrLength, static_cast<INT>(sizeof(sockaddr_in6)));
      EXPECT_EQ(unicast->Address.lpSockaddr->sa_family, AF_INET6);
    }
    if (adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK) ++loopbacks;
  }
  // Exactly one software-loopback adapter is expected in the tests' namespace.
  EXPECT_EQ(loopbacks, 1);
}

TEST_F(Adapters, ArgumentsAreChecked) {
  ULONG size = 0;
  int reserved = 0;
  // A null size pointer is refused even without a buffer.
  EXPECT_EQ(GetAdaptersAddresses(AF_INET6, 0, nullptr, nullptr, nullptr), static_cast<ULONG>(ERROR_INVALID_PARAMETER));
  // A non-null reserved pointer is refused.
  EXPECT_EQ(GetAdaptersAddresses(AF_INET6, 0, &reserved, nullptr, &size), static_cast<ULONG>(ERROR_INVALID_PARAMETER));
  // AF_INET is refused as not supported, and size stays 0.
  EXPECT_EQ(GetAdaptersAddresses(AF_INET, 0, nullptr, nullptr, &size), static_cast<ULONG>(ERROR_NOT_SUPPORTED));
  EXPECT_EQ(size, 0u);
}

}  // namespace
}  // namespace winplat::net_tests
