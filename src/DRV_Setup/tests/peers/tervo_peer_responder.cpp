// Test peer: tervo_peer_responder REPORT MODE [SOURCE REPLY_FILE]... The printer controllers of a discovery
// test. Listens on an ephemeral UDP port of 127.0.0.1 and one of ::1 and reports "ports <IPv4 port> <IPv6
// port>" once both are bound; the test names them in the port map. Every query it receives is reported as
// "query <4 or 6> <bytes as hex>" and answered with the reply files' bytes, each sent from its SOURCE (a
// numeric loopback address of the query's family; replies of the other family are skipped). MODE "once"
// answers each query once; "forever" then repeats the replies to the last querier of each family every 20
// ms until the peer is ended. The peer ends by itself 60 seconds after its start.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/host_socket_helpers.h"

namespace {

namespace host = winplat::testing::host_sockets;

struct Reply {
  std::string source;
  std::string bytes;
  bool v6() const { return source.find(':') != std::string::npos; }
};

constexpr auto kLifetime = std::chrono::seconds(60);
constexpr int kRepeatMs = 20;

std::string Hex(const std::string& bytes) {
  std::string hex;
  char digits[3];
  for (const unsigned char c : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", c);
    hex += digits;
  }
  return hex;
}

void SendReplies(const std::vector<Reply>& replies, bool v6, const sockaddr_storage& to, socklen_t length) {
  for (const Reply& reply : replies) {
    if (reply.v6() != v6) continue;
    const int s = host::bind_loopback(reply.source, 0, SOCK_DGRAM, -1);
    if (s < 0) continue;
    sendto(s, reply.bytes.data(), reply.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), length);
    close(s);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) return 2;
  std::ofstream report(argv[1]);
  const bool forever = std::string(argv[2]) == "forever";
  std::vector<Reply> replies;
  for (int i = 3; i + 1 < argc; i += 2) {
    std::ifstream file(argv[i + 1], std::ios::binary);
    replies.push_back({argv[i], std::string(std::istreambuf_iterator<char>(file), {})});
  }
  const int v4 = host::bind_loopback("127.0.0.1", 0, SOCK_DGRAM, -1);
  const int v6 = host::bind_loopback("::1", 0, SOCK_DGRAM, -1);
  if (v4 < 0 || v6 < 0) return 3;
  report << "ports " << host::local_port(v4) << " " << host::local_port(v6) << std::endl;

  const auto end = std::chrono::steady_clock::now() + kLifetime;
  // The last querier of each family, IPv4 first.
  struct Querier {
    sockaddr_storage address{};
    socklen_t length = 0;
  } last[2];
  while (std::chrono::steady_clock::now() < end) {
    pollfd waiting[2] = {{v4, POLLIN, 0}, {v6, POLLIN, 0}};
    const bool repeating = forever && (last[0].length || last[1].length);
    if (poll(waiting, 2, repeating ? kRepeatMs : 100) <= 0) {
      for (int family = 0; repeating && family < 2; ++family) {
        if (last[family].length) SendReplies(replies, family == 1, last[family].address, last[family].length);
      }
      continue;
    }
    for (const pollfd& ready : waiting) {
      if (!(ready.revents & POLLIN)) continue;
      char datagram[2048];
      sockaddr_storage from{};
      socklen_t fromLength = sizeof from;
      const ssize_t got =
          recvfrom(ready.fd, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
      if (got < 0) continue;
      const bool isV6 = ready.fd == v6;
      report << "query " << (isV6 ? 6 : 4) << " " << Hex(std::string(datagram, static_cast<std::size_t>(got)))
             << std::endl;
      SendReplies(replies, isV6, from, fromLength);
      last[isV6 ? 1 : 0] = {from, fromLength};
    }
  }
  return 0;
}
