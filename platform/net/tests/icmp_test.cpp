// ICMP echo against the kernel: the loopback addresses answer through each kind of socket this machine
// allows, with the payload as sent; the request's hop limit goes out as given; two threads get their own
// replies; a machine that allows neither kind refuses the handle; icmp.dll comes from the system folder, and
// its seam removes the module or an entry.

#include <array>
#include <functional>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "base/files.h"
#include "base/modules.h"
#include "base/sync.h"
#include "base/system_modules.h"
#include "base/winplat.h"
#include "net/iphlpapi.h"
#include "net/network_seams.h"
#include "testing/icmp_capture.h"
#include "testing/machine_root_fixture.h"

namespace winplat::net_tests {
namespace {

using winplat::seams::IcmpSocketKinds;

// Timeout for each echo helper, in milliseconds; ArgumentsAreChecked passes its own 500.
constexpr DWORD kTimeoutMs = 2000;

// The name follows the ping flag alone; the raw flag is not read.
const char* kind_name(const IcmpSocketKinds& kinds) { return kinds.ping ? "ping sockets" : "raw sockets"; }

// The loopback address of a family as the calls take it.
IPAddr loopback_v4() { return htonl(INADDR_LOOPBACK); }

// Every address byte is zero except the last, so 0 gives :: and 1 gives ::1. Port and scope are
// zero.
sockaddr_in6 address_v6(std::uint8_t last_byte) {
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_addr.s6_addr[15] = last_byte;
  return address;
}

// replies is the call's return value. error is only read when that value is 0. status and address
// come from the first reply in the buffer.
struct Echoed {
  DWORD replies = 0;
  DWORD error = 0;
  ULONG status = 0;
  std::string address;  // the replier, as text
  std::string data;     // what came back
};

Echoed echo_v4(HANDLE handle, const std::string& payload, IP_OPTION_INFORMATION* options = nullptr) {
  // The buffer fits one reply structure, the payload and 8 more bytes. ArgumentsAreChecked shows
  // one byte less fails with ERROR_INSUFFICIENT_BUFFER. A 12-byte payload gives
  // sizeof(ICMP_ECHO_REPLY) + 20.
  std::vector<BYTE> buffer(sizeof(ICMP_ECHO_REPLY) + payload.size() + 8);
  Echoed echoed;
  echoed.replies = IcmpSendEcho(handle, loopback_v4(), const_cast<char*>(payload.data()),
                                static_cast<WORD>(payload.size()), options, buffer.data(),
                                static_cast<DWORD>(buffer.size()), kTimeoutMs);
  // The error is read straight after the call, before inet_ntoa or anything else can change it.
  echoed.error = echoed.replies ? 0 : GetLastError();
  const auto* reply = reinterpret_cast<const ICMP_ECHO_REPLY*>(buffer.data());
  echoed.status = reply->Status;
  in_addr from;
  from.s_addr = reply->Address;
  echoed.address = inet_ntoa(from);
  if (echoed.replies) {
    // Data must point into the caller's buffer, right after the reply structure, where the echoed
    // payload is copied.
    EXPECT_EQ(reply->Data, buffer.data() + sizeof(ICMP_ECHO_REPLY));
    echoed.data.assign(static_cast<const char*>(reply->Data), reply->DataSize);
  }
  return echoed;
}

Echoed echo_v6(HANDLE handle, const std::string& payload, IP_OPTION_INFORMATION* options = nullptr) {
  std::vector<BYTE> buffer(sizeof(ICMPV6_ECHO_REPLY) + payload.size() + 8);
  // The source is :: and the destination is ::1.
  sockaddr_in6 source = address_v6(0);
  sockaddr_in6 destination = address_v6(1);
  Echoed echoed;
  echoed.replies = Icmp6SendEcho2(handle, nullptr, nullptr, nullptr, &source, &destination,
                                  const_cast<char*>(payload.data()), static_cast<WORD>(payload.size()), options,
                                  buffer.data(), static_cast<DWORD>(buffer.size()), kTimeoutMs);
  echoed.error = echoed.replies ? 0 : GetLastError();
  const auto* reply = reinterpret_cast<const ICMPV6_ECHO_REPLY*>(buffer.data());
  echoed.status = reply->Status;
  std::array<USHORT, 8> words;
  // Copies the replier as eight 16-bit words and compares them with ::1 in network order. Any
  // other address is recorded as "?".
  std::memcpy(words.data(), reply->Address.sin6_addr, sizeof words);
  const std::array<USHORT, 8> loopback = {0, 0, 0, 0, 0, 0, 0, htons(1)};
  echoed.address = words == loopback ? "::1" : "?";
  if (echoed.replies) {
    // ICMPV6_ECHO_REPLY has no data pointer or size. The data is read from right after the
    // structure, for as many bytes as were sent.
    echoed.data.assign(reinterpret_cast<const char*>(buffer.data() + sizeof(ICMPV6_ECHO_REPLY)), payload.size());
  }
  return echoed;
}

class Icmp : public winplat::testing::MachineRootTest {
 protected:
  // The kinds of ICMP socket this machine allows, each alone.
  static std::vector<IcmpSocketKinds> allowed_kinds() {
    // Tries ping sockets alone, then raw sockets alone. A refused kind must fail with
    // ERROR_ACCESS_DENIED and is only noted on stdout. The seam is reset to a default-built value
    // before returning, so later handle creation does not keep the last kind tried.
    std::vector<IcmpSocketKinds> allowed;
    for (const IcmpSocketKinds kinds : {IcmpSocketKinds{true, false}, IcmpSocketKinds{false, true}}) {
      seams::set_icmp_socket_kinds(kinds);
      const HANDLE handle = IcmpCreateFile();
      if (handle == INVALID_HANDLE_VALUE) {
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        std::cout << "[   NOTE   ] this machine refuses " << kind_name(kinds) << "\n";
        continue;
      }
      IcmpCloseHandle(handle);
      allowed.push_back(kinds);
    }
    seams::set_icmp_socket_kinds({});
    return allowed;
  }
};

// The macro is a bare if statement and is used as a statement followed by a semicolon. It skips
// the test when an IPv4 handle cannot be created under the current socket kinds.
#define SKIP_UNLESS_ICMP_IS_ALLOWED()                                                    \
  if (IcmpCreateFile() == INVALID_HANDLE_VALUE)                                          \
  GTEST_SKIP() << "this machine allows neither ping nor raw ICMP sockets (error " << GetLastError() << ")"

TEST_F(Icmp, TheLoopbackAnswersThroughEachKindOfSocketAllowed) {
  const auto allowed = allowed_kinds();
  // allowed_kinds returns an empty list only when both kinds were refused.
  if (allowed.empty()) GTEST_SKIP() << "this machine allows neither ping nor raw ICMP sockets";
  for (const IcmpSocketKinds& kinds : allowed) {
    SCOPED_TRACE(kind_name(kinds));
    seams::set_icmp_socket_kinds(kinds);
    const HANDLE v4 = IcmpCreateFile();
    const HANDLE v6 = Icmp6CreateFile();
    ASSERT_NE(v4, INVALID_HANDLE_VALUE);
    ASSERT_NE(v6, INVALID_HANDLE_VALUE);
    // The product's payloads: "JivPingData" with one zero byte, and with nine.
    const std::string payload4("JivPingData\0", 12);
    const std::string payload6("JivPingData\0\0\0\0\0\0\0\0\0", 20);
    const Echoed answer4 = echo_v4(v4, payload4);
    EXPECT_EQ(answer4.replies, 1u) << answer4.error;
    EXPECT_EQ(answer4.status, static_cast<ULONG>(IP_SUCCESS));
    EXPECT_EQ(answer4.address, "127.0.0.1");
    EXPECT_EQ(answer4.data, payload4);
    const Echoed answer6 = echo_v6(v6, payload6);
    EXPECT_EQ(answer6.replies, 1u) << answer6.error;
    EXPECT_EQ(answer6.status, static_cast<ULONG>(IP_SUCCESS));
    EXPECT_EQ(answer6.address, "::1");
    EXPECT_EQ(answer6.data, payload6);
    EXPECT_TRUE(IcmpCloseHandle(v4));
    EXPECT_TRUE(IcmpCloseHandle(v6));
  }
}

TEST_F(Icmp, AMachineThatAllowsNeitherKindRefusesTheHandle) {
  // Both kinds are refused, so both families must fail the same way.
  seams::set_icmp_socket_kinds({.ping = false, .raw = false});
  EXPECT_EQ(IcmpCreateFile(), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(Icmp6CreateFile(), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(Icmp, PayloadAndHopLimitGoOutAsSent) {
  const winplat::testing::EchoRequestCapture capture;
  // Without the capture the test skips. If allowed_kinds returns nothing, the loop below checks
  // nothing.
  if (!capture.available()) GTEST_SKIP() << "watching the wire needs raw sockets, which this machine refuses";
  const auto allowed = allowed_kinds();
  for (const IcmpSocketKinds& kinds : allowed) {
    SCOPED_TRACE(kind_name(kinds));
    seams::set_icmp_socket_kinds(kinds);
    for (const bool v6 : {false, true}) {
      // The payload differs for each family and socket kind, so capture.find matches exactly this
      // request.
      const std::string payload = std::string("hop limit ") + (v6 ? "six " : "four ") + kind_name(kinds);
      IP_OPTION_INFORMATION options{};
      // The same Ttl field is used as the IPv6 hop limit. The two families get different values,
      // so a request sent with the other family's setting would fail the check.
      options.Ttl = v6 ? 9 : 7;
      const HANDLE handle = v6 ? Icmp6CreateFile() : IcmpCreateFile();
      const Echoed echoed = v6 ? echo_v6(handle, payload, &options) : echo_v4(handle, payload, &options);
      IcmpCloseHandle(handle);
      EXPECT_EQ(echoed.replies, 1u);
      EXPECT_EQ(echoed.data, payload);
      const auto request = capture.find(payload, v6);
      ASSERT_TRUE(request.has_value()) << (v6 ? "IPv6" : "IPv4");
      EXPECT_EQ(request->hop_limit, options.Ttl);
    }
  }
}

TEST_F(Icmp, TwoThreadsGetTheirOwnReplies) {
  SKIP_UNLESS_ICMP_IS_ALLOWED();
  // Each thread opens its own handles and makes 40 echoes: even i over IPv4, odd i over IPv6. The
  // payload names the thread and the index, so a reply delivered to the wrong call counts as a
  // mismatch. Each thread writes only its own counter, passed through std::ref.
  const auto echo_many = [](int thread, int& mismatches) {
    const HANDLE v4 = IcmpCreateFile();
    const HANDLE v6 = Icmp6CreateFile();
    for (int i = 0; i < 40; ++i) {
      const std::string payload = "thread " + std::to_string(thread) + " echo " + std::to_string(i);
      const Echoed echoed = i % 2 ? echo_v6(v6, payload) : echo_v4(v4, payload);
      if (echoed.replies != 1 || echoed.data != payload) ++mismatches;
    }
    IcmpCloseHandle(v4);
    IcmpCloseHandle(v6);
  };
  int mismatches[2] = {0, 0};
  std::thread first(echo_many, 1, std::ref(mismatches[0]));
  std::thread second(echo_many, 2, std::ref(mismatches[1]));
  first.join();
  second.join();
  EXPECT_EQ(mismatches[0], 0);
  EXPECT_EQ(mismatches[1], 0);
}

TEST_F(Icmp, ArgumentsAreChecked) {
  SKIP_UNLESS_ICMP_IS_ALLOWED();
  const HANDLE v4 = IcmpCreateFile();
  const HANDLE v6 = Icmp6CreateFile();
  const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  char payload[] = "JivPingData";
  BYTE reply[256];
  sockaddr_in6 destination = address_v6(1);
  BYTE option_bytes[4] = {};
  IP_OPTION_INFORMATION header_options{};
  header_options.OptionsSize = sizeof option_bytes;
  header_options.OptionsData = option_bytes;
  // sizeof payload counts the terminator, so this is sizeof(ICMP_ECHO_REPLY) + 12 + 8 - 1. That is
  // one byte under what echo_v4 allocates for the same payload.
  const DWORD one_byte_short = static_cast<DWORD>(sizeof(ICMP_ECHO_REPLY) + sizeof payload + 8 - 1);
  // Returns a call that keeps handle, options, buffer and size by value and refers to payload,
  // with a 500 ms timeout.
  const auto echo4 = [&](HANDLE handle, PIP_OPTION_INFORMATION options, LPVOID buffer, DWORD size) {
    return [=, &payload] {
      return IcmpSendEcho(handle, loopback_v4(), payload, sizeof payload, options, buffer, size, 500);
    };
  };
  // Every call uses the IPv6 handle and reply buffer, with no source address. Only the event and
  // the destination vary.
  const auto echo6 = [&](HANDLE signalled, sockaddr_in6* to) {
    return [=, &payload, &reply] {
      return Icmp6SendEcho2(v6, signalled, nullptr, nullptr, nullptr, to, payload, sizeof payload, nullptr, reply,
                            sizeof reply, 500);
    };
  };
  struct Case {
    const char* what;
    std::function<DWORD()> call;
    DWORD error;
  };
  const Case cases[] = {
      {"no ICMP handle", echo4(event, nullptr, reply, sizeof reply), ERROR_INVALID_HANDLE},
      {"an IPv6 handle for IPv4", echo4(v6, nullptr, reply, sizeof reply), ERROR_INVALID_PARAMETER},
      {"no reply buffer", echo4(v4, nullptr, nullptr, 0), ERROR_INVALID_PARAMETER},
      {"a reply buffer one byte short", echo4(v4, nullptr, reply, one_byte_short), ERROR_INSUFFICIENT_BUFFER},
      {"IP header options", echo4(v4, &header_options, reply, sizeof reply), ERROR_NOT_SUPPORTED},
      {"no IPv6 destination", echo6(nullptr, nullptr), ERROR_INVALID_PARAMETER},
      {"an event to signal", echo6(event, &destination), ERROR_NOT_SUPPORTED},
  };
  for (const Case& c : cases) {
    // Clears the last error first, so a value left by an earlier case cannot satisfy the check.
    SetLastError(0);
    EXPECT_EQ(c.call(), 0u) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  EXPECT_TRUE(IcmpCloseHandle(v4));
  // A handle already closed fails the second time with ERROR_INVALID_HANDLE.
  EXPECT_FALSE(IcmpCloseHandle(v4));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // IcmpCloseHandle refuses the event, so CloseHandle still has to close it below.
  EXPECT_FALSE(IcmpCloseHandle(event));
  EXPECT_TRUE(IcmpCloseHandle(v6));
  CloseHandle(event);
}

// The product's own way to the ICMP calls: the system folder's icmp.dll, by its entry names.
TEST_F(Icmp, IcmpDllComesFromTheSystemFolder) {
  char16_t windows[MAX_PATH] = {};
  ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
  const std::u16string path = std::u16string(windows) + u"\\system32\\icmp.dll";
  const HMODULE module = LoadLibraryW(path.c_str());
  ASSERT_NE(module, nullptr) << GetLastError();
  // Loading by the bare name "ICMP" returns the module already loaded from the system path.
  EXPECT_EQ(LoadLibraryW(u"ICMP"), module);
  // The module's exports are the same functions this test calls directly.
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(module, "IcmpCreateFile")),
            reinterpret_cast<void*>(&IcmpCreateFile));
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(module, "IcmpSendEcho")), reinterpret_cast<void*>(&IcmpSendEcho));
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(module, "IcmpCloseHandle")),
            reinterpret_cast<void*>(&IcmpCloseHandle));
  // This module does not export Icmp6CreateFile, and the lookup fails with ERROR_PROC_NOT_FOUND.
  EXPECT_EQ(GetProcAddress(module, "Icmp6CreateFile"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  char16_t file[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameW(module, file, MAX_PATH), 0u);
  // The module reports its system-folder path, compared without regard to case.
  EXPECT_TRUE(equal_ignoring_case(file, path)) << to_utf8(file);

  // The seam takes one entry away, then the whole module; only another folder's icmp.dll never was there.
  seams::remove_system_module_entry(u"icmp.dll", "IcmpSendEcho", true);
  EXPECT_EQ(GetProcAddress(module, "IcmpSendEcho"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_NE(GetProcAddress(module, "IcmpCreateFile"), nullptr);
  seams::remove_system_module_entry(u"icmp.dll", "IcmpSendEcho", false);
  EXPECT_NE(GetProcAddress(module, "IcmpSendEcho"), nullptr);
  // The module name is matched without regard to case: "ICMP.DLL" removes it and "icmp.dll"
  // restores it. While removed, loading by full path fails even though the module is already
  // loaded.
  seams::remove_system_module(u"ICMP.DLL", true);
  EXPECT_EQ(LoadLibraryW(path.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  seams::remove_system_module(u"icmp.dll", false);
  // After the restore, an icmp.dll from any other folder still cannot be loaded.
  EXPECT_EQ(LoadLibraryW(u"C:\\other\\icmp.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

  // The module was loaded twice, by path and by "ICMP", so two frees succeed. The third fails, and
  // the handle then resolves nothing.
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_FALSE(FreeLibrary(module));
  EXPECT_EQ(GetProcAddress(module, "IcmpCreateFile"), nullptr);
}

}  // namespace
}  // namespace winplat::net_tests
