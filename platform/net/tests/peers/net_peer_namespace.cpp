// Test peer: net_peer_namespace MODE REPORT. Enters a private network namespace of its own before it starts
// any thread (exit code 77 when it may not: the test then skips), sets the namespace up for MODE, runs the
// calls under test and writes what they gave to REPORT, one line of words each:
//   silent-echo  The loopback interface up and ping sockets allowed. With each kind of ICMP socket alone:
//                "answer <kind> <v4|v6> <replies> <status>" for an echo of 127.0.0.1 or ::1 ("refused <kind>
//                <error>" when the handle is refused). Then with the kernel's echo replies off:
//                "silent <kind> <v4|v6> <replies> <error> <ms>" for a 500 ms echo, and
//                "scope <kind> <deadline|cancellation> <scope-thread|created-thread> <replies> <error> <ms>" for
//                an echo with a one-minute time-out in a cancellation scope (300 ms, or cancelled).
//   adapters     Two veth pairs: wpa (alias "Local Area Connection") and wpb both up with an address each, wpc
//                down and wpd up. "link <index> <name>" as ip(8) lists them; "first <result> <size>" for a
//                184-byte buffer, "second <result>" for one of that size; "adapter <name> <IfIndex>
//                <Ipv6IfIndex> <OperStatus> <IfType> <FriendlyName...>" and "address <adapter> <address>
//                <prefix length> <scope id>" for what it holds.
//   link-local   A veth pair, wpa (fe80::a) and wpb (fe80::b), and ping sockets allowed. With each kind of ICMP
//                socket: "scoped <kind> <replies> <status> <reply's scope id> <wpa's index>" for an echo of
//                fe80::b with wpa's index as scope id (without it the echo would stay inside the namespace's
//                own delivery, or fail).

#include <sched.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "base/sync.h"
#include "base/threads.h"
#include "base/winplat.h"
#include "net/cancellation_scope.h"
#include "net/iphlpapi.h"
#include "net/network_seams.h"
#include "testing/network_namespace.h"

namespace {

using winplat::testing::link_indexes;
using winplat::testing::run_command;
using winplat::testing::write_setting;

constexpr int kSetupFailed = 2;

const char* kind_name(bool ping) { return ping ? "ping" : "raw"; }

// One echo; answers the replies, the error, the time taken and the scope id of an IPv6 reply's address.
struct Echoed {
  DWORD replies = 0;
  DWORD error = 0;
  long long ms = 0;
  ULONG reply_scope_id = 0;
};

sockaddr_in6 address_v6(std::uint8_t first_byte, std::uint8_t second_byte, std::uint8_t last_byte, ULONG scope_id) {
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_addr.s6_addr[0] = first_byte;
  address.sin6_addr.s6_addr[1] = second_byte;
  address.sin6_addr.s6_addr[15] = last_byte;
  address.sin6_scope_id = scope_id;
  return address;
}

// To IPv4's loopback address, or to `destination` over IPv6.
Echoed echo(HANDLE handle, bool v6, DWORD timeout, sockaddr_in6 destination = address_v6(0, 0, 1, 0)) {
  char payload[] = "JivPingData";
  alignas(8) BYTE reply[1040] = {};
  const auto start = std::chrono::steady_clock::now();
  Echoed echoed;
  if (!v6) {
    echoed.replies = IcmpSendEcho(handle, htonl(INADDR_LOOPBACK), payload, sizeof payload, nullptr, reply,
                                  sizeof reply, timeout);
  } else {
    sockaddr_in6 source = address_v6(0, 0, 0, 0);
    IP_OPTION_INFORMATION options{};
    options.Ttl = 255;
    echoed.replies = Icmp6SendEcho2(handle, nullptr, nullptr, nullptr, &source, &destination, payload,
                                    sizeof payload, &options, reply, sizeof reply, timeout);
    echoed.reply_scope_id = reinterpret_cast<const ICMPV6_ECHO_REPLY*>(reply)->Address.sin6_scope_id;
  }
  echoed.error = echoed.replies ? 0 : GetLastError();
  echoed.ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  return echoed;
}

// A one-minute echo with a handle of its own, on whichever thread runs it.
DWORD WINAPI one_minute_echo(LPVOID argument) {
  auto* echoed = static_cast<Echoed*>(argument);
  const HANDLE handle = IcmpCreateFile();
  *echoed = echo(handle, false, 60000);
  IcmpCloseHandle(handle);
  return 0;
}

// An IPv4 echo with a one-minute time-out inside a scope that ends at its deadline or is cancelled, on the
// scope's thread or on a thread it created; the time counts from the scope's start.
Echoed echo_in_scope(bool cancelled, bool created_thread) {
  const auto start = std::chrono::steady_clock::now();
  Echoed echoed;
  {
    winplat::CancellationScope scope(cancelled ? INFINITE : 300);
    std::thread canceller;
    if (cancelled) {
      canceller = std::thread([handle = scope.handle()] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        handle.cancel();
      });
    }
    if (created_thread) {
      const HANDLE thread = CreateThread(nullptr, 0, one_minute_echo, &echoed, 0, nullptr);
      WaitForSingleObject(thread, 30000);
      CloseHandle(thread);
    } else {
      one_minute_echo(&echoed);
    }
    if (canceller.joinable()) canceller.join();
  }
  echoed.ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  return echoed;
}

int silent_echo(std::ofstream& report) {
  if (!run_command("ip link set lo up") || !write_setting("/proc/sys/net/ipv4/ping_group_range", "0 2147483647"))
    return kSetupFailed;
  std::vector<bool> allowed;
  for (const bool ping : {true, false}) {
    winplat::seams::set_icmp_socket_kinds({ping, !ping});
    const HANDLE v4 = IcmpCreateFile();
    const HANDLE v6 = Icmp6CreateFile();
    if (v4 == INVALID_HANDLE_VALUE || v6 == INVALID_HANDLE_VALUE) {
      report << "refused " << kind_name(ping) << ' ' << GetLastError() << '\n';
    } else {
      allowed.push_back(ping);
      for (const bool on_v6 : {false, true}) {
        const HANDLE handle = on_v6 ? v6 : v4;
        const Echoed echoed = echo(handle, on_v6, 2000);
        report << "answer " << kind_name(ping) << (on_v6 ? " v6 " : " v4 ") << echoed.replies << ' ' << echoed.error
               << '\n';
      }
    }
    IcmpCloseHandle(v4);
    IcmpCloseHandle(v6);
  }
  if (!write_setting("/proc/sys/net/ipv4/icmp_echo_ignore_all", "1") ||
      !write_setting("/proc/sys/net/ipv6/icmp/echo_ignore_all", "1"))
    return kSetupFailed;
  for (const bool ping : allowed) {
    winplat::seams::set_icmp_socket_kinds({ping, !ping});
    for (const bool on_v6 : {false, true}) {
      const HANDLE handle = on_v6 ? Icmp6CreateFile() : IcmpCreateFile();
      const Echoed echoed = echo(handle, on_v6, 500);
      IcmpCloseHandle(handle);
      report << "silent " << kind_name(ping) << (on_v6 ? " v6 " : " v4 ") << echoed.replies << ' ' << echoed.error
             << ' ' << echoed.ms << '\n';
    }
    for (const bool cancelled : {false, true}) {
      for (const bool created_thread : {false, true}) {
        const Echoed echoed = echo_in_scope(cancelled, created_thread);
        report << "scope " << kind_name(ping) << (cancelled ? " cancellation" : " deadline")
               << (created_thread ? " created-thread " : " scope-thread ") << echoed.replies << ' ' << echoed.error
               << ' ' << echoed.ms << '\n';
      }
    }
  }
  return 0;
}

int adapters(std::ofstream& report) {
  // Addresses are usable at once, without duplicate address detection.
  if (!write_setting("/proc/sys/net/ipv6/conf/default/accept_dad", "0") ||
      !run_command("ip link add wpa type veth peer name wpb && ip link add wpc type veth peer name wpd && "
           "ip link set wpa alias 'Local Area Connection' && "
           "ip link set lo up && ip link set wpa up && ip link set wpb up && ip link set wpd up && "
           "ip -6 addr add fd00:5::1/64 dev wpa nodad && ip -6 addr add fd00:5::2/64 dev wpb nodad"))
    return kSetupFailed;
  for (const auto& [name, index] : link_indexes()) report << "link " << index << ' ' << name << '\n';
  std::vector<BYTE> buffer(184);
  ULONG size = static_cast<ULONG>(buffer.size());
  ULONG result = GetAdaptersAddresses(AF_INET6, 0, nullptr, reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data()),
                                      &size);
  report << "first " << result << ' ' << size << '\n';
  buffer.assign(size, 0);
  result = GetAdaptersAddresses(AF_INET6, 0, nullptr, reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data()), &size);
  report << "second " << result << '\n';
  if (result != ERROR_SUCCESS) return 0;
  for (auto* adapter = reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data()); adapter; adapter = adapter->Next) {
    report << "adapter " << adapter->AdapterName << ' ' << adapter->IfIndex << ' ' << adapter->Ipv6IfIndex << ' '
           << adapter->OperStatus << ' ' << adapter->IfType << ' ' << winplat::to_utf8(adapter->FriendlyName)
           << '\n';
    for (auto* unicast = adapter->FirstUnicastAddress; unicast; unicast = unicast->Next) {
      char text[INET6_ADDRSTRLEN] = {};
      getnameinfo(unicast->Address.lpSockaddr, static_cast<socklen_t>(unicast->Address.iSockaddrLength), text,
                  sizeof text, nullptr, 0, NI_NUMERICHOST);
      const auto* address = reinterpret_cast<const sockaddr_in6*>(unicast->Address.lpSockaddr);
      report << "address " << adapter->AdapterName << ' ' << text << ' '
             << static_cast<unsigned>(unicast->OnLinkPrefixLength) << ' ' << address->sin6_scope_id << '\n';
    }
  }
  return 0;
}

int link_local(std::ofstream& report) {
  if (!write_setting("/proc/sys/net/ipv4/ping_group_range", "0 2147483647") ||
      !run_command("ip link add wpa type veth peer name wpb && ip link set lo up && ip link set wpa up && "
           "ip link set wpb up && ip -6 addr add fe80::a/64 dev wpa nodad && ip -6 addr add fe80::b/64 dev wpb nodad"))
    return kSetupFailed;
  const unsigned wpa = link_indexes()["wpa"];
  for (const bool ping : {true, false}) {
    winplat::seams::set_icmp_socket_kinds({ping, !ping});
    const HANDLE handle = Icmp6CreateFile();
    if (handle == INVALID_HANDLE_VALUE) continue;
    const Echoed through_wpa = echo(handle, true, 2000, address_v6(0xfe, 0x80, 0xb, wpa));
    report << "scoped " << kind_name(ping) << ' ' << through_wpa.replies << ' ' << through_wpa.error << ' '
           << through_wpa.reply_scope_id << ' ' << wpa << '\n';
    IcmpCloseHandle(handle);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return kSetupFailed;
  if (unshare(CLONE_NEWNET) != 0) return winplat::testing::kCannotEnterNamespace;
  std::ofstream report(argv[2]);
  const std::string mode = argv[1];
  if (mode == "silent-echo") return silent_echo(report);
  if (mode == "link-local") return link_local(report);
  if (mode == "adapters") {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return kSetupFailed;
    const int result = adapters(report);
    WSACleanup();
    return result;
  }
  return kSetupFailed;
}
