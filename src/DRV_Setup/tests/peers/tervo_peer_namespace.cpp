// Test peer: tervo_peer_namespace MODE REPORT (MODE is "broadcast"). Enters a private network namespace of its
// own before it starts any thread (exit code 77 when it may not: the test then skips) with a veth pair, tva
// (10.77.0.1, fe80::a) and tvb (10.77.0.2, fe80::b), and a default route by tva. Controllers listen on UDP
// port 515 of every IPv4 and every IPv6 address (model TW4100 answers over IPv4, MF7200 over IPv6) while one
// search of 3000 ms runs with no port map, so that its queries go to the real limited broadcast address and
// the real all-nodes group. Reports "query <4|6> <bytes as hex>" per query the controllers received and
// "controller <address> <model>" per controller the search found.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "base/winplat.h"
#include "printer_discovery.h"
#include "testing/network_namespace.h"

namespace {

constexpr int kSetupFailed = 2;

// A UDP socket on port 515 of every address of the family; -1 when it cannot be had.
int ListenOn515(int family) {
  const int s = socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (s < 0) return -1;
  sockaddr_storage address{};
  socklen_t length = 0;
  if (family == AF_INET) {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    v4->sin_family = AF_INET;
    v4->sin_port = htons(515);
    length = sizeof *v4;
  } else {
    const int only = 1;
    setsockopt(s, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof only);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(515);
    length = sizeof *v6;
  }
  if (bind(s, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    close(s);
    return -1;
  }
  return s;
}

std::string Hex(const char* bytes, ssize_t length) {
  std::string hex;
  char digits[3];
  for (ssize_t i = 0; i < length; ++i) {
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(bytes[i]));
    hex += digits;
  }
  return hex;
}

// Answers every query on the two sockets until `stop`, and reports it.
void Serve(int v4, int v6, const std::atomic<bool>& stop, std::ofstream& report, std::mutex& reportLock) {
  while (!stop) {
    pollfd waiting[2] = {{v4, POLLIN, 0}, {v6, POLLIN, 0}};
    if (poll(waiting, 2, 50) <= 0) continue;
    for (const pollfd& ready : waiting) {
      if (!(ready.revents & POLLIN)) continue;
      char query[2048];
      sockaddr_storage from{};
      socklen_t fromLength = sizeof from;
      const ssize_t got = recvfrom(ready.fd, query, sizeof query, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
      if (got < 0) continue;
      const bool isV6 = ready.fd == v6;
      {
        const std::lock_guard<std::mutex> hold(reportLock);
        report << "query " << (isV6 ? 6 : 4) << ' ' << Hex(query, got) << std::endl;
      }
      const std::string reply = std::string("MANUFACTURER:Jiv;MODEL:") + (isV6 ? "MF7200" : "TW4100") +
                                ";RELEASE:9.0;BACKCHANNEL:ULVO_BC";
      sendto(ready.fd, reply.data(), reply.size(), 0, reinterpret_cast<const sockaddr*>(&from), fromLength);
    }
  }
}

int Broadcast(std::ofstream& report) {
  if (!winplat::testing::run_command(
          "ip link add tva type veth peer name tvb && ip link set lo up && ip link set tva up && "
          "ip link set tvb up && ip addr add 10.77.0.1/24 dev tva && ip addr add 10.77.0.2/24 dev tvb && "
          "ip route add default dev tva && ip -6 addr add fe80::a/64 dev tva nodad && "
          "ip -6 addr add fe80::b/64 dev tvb nodad"))
    return kSetupFailed;
  const int v4 = ListenOn515(AF_INET);
  const int v6 = ListenOn515(AF_INET6);
  if (v4 < 0 || v6 < 0) return kSetupFailed;
  std::atomic<bool> stop = false;
  std::mutex reportLock;
  std::thread controllers(Serve, v4, v6, std::cref(stop), std::ref(report), std::ref(reportLock));

  JivPrinterDiscovery* discovery = JivPrinterDiscovery::Make();
  CControllerList* list = discovery ? discovery->Discover(3000) : nullptr;
  stop = true;
  controllers.join();
  for (int n = 1; list && n <= list->GetCount(); ++n) {
    CController* controller = list->GetAt(n);
    WCHAR address[260] = {};
    WCHAR model[260] = {};
    controller->GetAddress(address);
    controller->GetModel(model);
    report << "controller " << winplat::to_utf8(address) << ' ' << winplat::to_utf8(model) << '\n';
    controller->Release();
  }
  if (discovery) discovery->Release();
  close(v4);
  close(v6);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return kSetupFailed;
  if (unshare(CLONE_NEWNET) != 0) return winplat::testing::kCannotEnterNamespace;
  std::ofstream report(argv[2]);
  if (std::string(argv[1]) == "broadcast") return Broadcast(report);
  return kSetupFailed;
}
