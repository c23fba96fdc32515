#include "net/icmp_sockets.h"

#include <netinet/icmp6.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "net/host_addresses.h"
#include "net/network_seams.h"
#include "net/socket_wait.h"

namespace winplat::net::icmp {
namespace {

constexpr std::size_t kEchoHeaderBytes = 8;  // type, code, checksum, identifier, sequence
constexpr std::size_t kLargestDatagram = 65535;

// Closes the echo's socket when the echo ends.
class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// The socket, or -errno; a kind the seam refuses is refused as the host refuses it.
int open_socket(SocketKind kind, Family family) {
  const seams::IcmpSocketKinds allowed = seams::icmp_socket_kinds();
  if (!(kind == SocketKind::ping ? allowed.ping : allowed.raw)) return -EACCES;
  const int domain = family == Family::v4 ? AF_INET : AF_INET6;
  const int type = kind == SocketKind::ping ? SOCK_DGRAM : SOCK_RAW;
  const int protocol = family == Family::v4 ? int{IPPROTO_ICMP} : int{IPPROTO_ICMPV6};
  const int fd = ::socket(domain, type | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol);
  return fd < 0 ? -errno : fd;
}

// Identifies this process's raw echoes (a ping socket's identifier is the kernel's); the sequence tells the
// echoes of one process apart.
std::uint16_t raw_identifier() { return static_cast<std::uint16_t>(::getpid()); }

std::uint16_t next_sequence() {
  static std::atomic<std::uint16_t> sequence{0};
  return ++sequence;
}

// The Internet checksum (RFC 1071), which IPv4 raw sockets leave to the sender.
std::uint16_t checksum(std::span<const std::uint8_t> bytes) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) sum += static_cast<std::uint32_t>(bytes[i] << 8 | bytes[i + 1]);
  if (bytes.size() % 2) sum += static_cast<std::uint32_t>(bytes.back() << 8);
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return htons(static_cast<std::uint16_t>(~sum));
}

struct Echo {
  std::uint8_t request_type;
  std::uint8_t reply_type;
  std::uint16_t identifier;  // network order; 0 on a ping socket
  std::uint16_t sequence;    // network order
};

std::vector<std::uint8_t> request_packet(SocketKind kind, Family family, const Echo& echo,
                                         std::span<const std::uint8_t> payload) {
  std::vector<std::uint8_t> packet(kEchoHeaderBytes + payload.size());
  packet[0] = echo.request_type;
  std::memcpy(&packet[4], &echo.identifier, 2);
  std::memcpy(&packet[6], &echo.sequence, 2);
  std::copy(payload.begin(), payload.end(), packet.begin() + kEchoHeaderBytes);
  // The kernel sums ICMPv6 (over its pseudo-header) and every ping socket's packets.
  if (kind == SocketKind::raw && family == Family::v4) {
    const std::uint16_t sum = checksum(packet);
    std::memcpy(&packet[2], &sum, 2);
  }
  return packet;
}

int set_option(int fd, int level, int name, int value) {
  return ::setsockopt(fd, level, name, &value, sizeof value) == 0 ? 0 : -errno;
}

// The request's options, and what the socket must report of a reply.
int prepare(int fd, SocketKind kind, const EchoRequest& request) {
  int error = 0;
  if (request.destination.family == Family::v4) {
    if (request.hop_limit) error = set_option(fd, IPPROTO_IP, IP_TTL, request.hop_limit);
    if (!error && request.tos) error = set_option(fd, IPPROTO_IP, IP_TOS, request.tos);
    if (!error && request.dont_fragment) error = set_option(fd, IPPROTO_IP, IP_MTU_DISCOVER, IP_PMTUDISC_DO);
    // A raw socket reads the IP header itself; a ping socket is told the reply's TTL and TOS.
    if (!error && kind == SocketKind::ping) error = set_option(fd, IPPROTO_IP, IP_RECVTTL, 1);
    if (!error && kind == SocketKind::ping) error = set_option(fd, IPPROTO_IP, IP_RECVTOS, 1);
  } else {
    if (request.hop_limit) error = set_option(fd, IPPROTO_IPV6, IPV6_UNICAST_HOPS, request.hop_limit);
    if (!error && request.hop_limit) error = set_option(fd, IPPROTO_IPV6, IPV6_MULTICAST_HOPS, request.hop_limit);
    if (!error && kind == SocketKind::raw) {
      icmp6_filter filter;
      ICMP6_FILTER_SETBLOCKALL(&filter);
      ICMP6_FILTER_SETPASS(ICMP6_ECHO_REPLY, &filter);
      if (::setsockopt(fd, IPPROTO_ICMPV6, ICMP6_FILTER, &filter, sizeof filter) != 0) error = -errno;
    }
  }
  if (!error && request.source) {
    sockaddr_storage source;
    const socklen_t length = host::to_host_address(*request.source, source);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&source), length) != 0) error = -errno;
  }
  return error;
}

EchoOutcome send_failure(int host_errno) {
  switch (host_errno) {
    case ENETUNREACH:
    case ENETDOWN: return EchoOutcome::net_unreachable;
    case EHOSTUNREACH:
    case EADDRNOTAVAIL: return EchoOutcome::host_unreachable;
    case EMSGSIZE: return EchoOutcome::too_big;
    default: return EchoOutcome::failed;
  }
}

// One datagram the socket received, its sender and (ping sockets) the reply's TTL and TOS.
struct Received {
  std::span<const std::uint8_t> bytes;
  sockaddr_storage sender{};
  std::uint8_t ttl = 0;
  std::uint8_t tos = 0;
};

// Reads the next datagram; -errno (-EAGAIN once none is left).
long receive(int fd, std::vector<std::uint8_t>& buffer, Received& out) {
  iovec part{buffer.data(), buffer.size()};
  alignas(cmsghdr) unsigned char control[128];
  msghdr message{};
  message.msg_name = &out.sender;
  message.msg_namelen = sizeof out.sender;
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  const long got = ::recvmsg(fd, &message, 0);
  if (got < 0) return -errno;
  out.bytes = std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(got));
  for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
    if (c->cmsg_level != IPPROTO_IP) continue;
    if (c->cmsg_type == IP_TTL) {
      int ttl = 0;
      std::memcpy(&ttl, CMSG_DATA(c), sizeof ttl);
      out.ttl = static_cast<std::uint8_t>(ttl);
    } else if (c->cmsg_type == IP_TOS) {
      out.tos = *CMSG_DATA(c);
    }
  }
  return got;
}

// Whether the datagram is the reply to this echo; fills the reply when it is.
bool is_reply(SocketKind kind, Family family, const Echo& echo, std::span<const std::uint8_t> payload,
              Received& received, EchoReply& reply) {
  std::span<const std::uint8_t> icmp = received.bytes;
  if (kind == SocketKind::raw && family == Family::v4) {
    // An IPv4 raw socket reads the IP header too.
    if (icmp.empty()) return false;
    const std::size_t header_bytes = (icmp[0] & 0x0F) * 4u;
    if (icmp.size() < header_bytes || header_bytes < 20) return false;
    received.tos = icmp[1];
    received.ttl = icmp[8];
    icmp = icmp.subspan(header_bytes);
  }
  if (icmp.size() != kEchoHeaderBytes + payload.size() || icmp[0] != echo.reply_type || icmp[1] != 0) return false;
  if (std::memcmp(&icmp[6], &echo.sequence, 2) != 0) return false;
  if (kind == SocketKind::raw && std::memcmp(&icmp[4], &echo.identifier, 2) != 0) return false;
  if (!std::equal(payload.begin(), payload.end(), icmp.begin() + kEchoHeaderBytes)) return false;
  reply.from = host::from_host_address(received.sender);
  reply.hop_limit = received.ttl;
  reply.tos = received.tos;
  return true;
}

}  // namespace

std::optional<SocketKind> usable_kind(Family family, int& error) {
  for (const SocketKind kind : {SocketKind::ping, SocketKind::raw}) {
    const int fd = open_socket(kind, family);
    if (fd >= 0) {
      ::close(fd);
      return kind;
    }
    // A refusal of permission yields to any other failure, which tells more.
    if (error == 0 || error == EACCES || error == EPERM) error = -fd;
  }
  return std::nullopt;
}

EchoOutcome echo(SocketKind kind, const EchoRequest& request, EchoReply& reply) {
  if (scope_ended()) return EchoOutcome::timed_out;
  const Family family = request.destination.family;
  const Socket socket(open_socket(kind, family));
  if (socket.fd() < 0 || prepare(socket.fd(), kind, request) != 0) return EchoOutcome::failed;

  const Echo echo{family == Family::v4 ? std::uint8_t{ICMP_ECHO} : std::uint8_t{ICMP6_ECHO_REQUEST},
                  family == Family::v4 ? std::uint8_t{ICMP_ECHOREPLY} : std::uint8_t{ICMP6_ECHO_REPLY},
                  kind == SocketKind::raw ? htons(raw_identifier()) : std::uint16_t{0}, htons(next_sequence())};
  const WaitDeadline deadline(request.timeout_ms);
  const std::vector<std::uint8_t> packet = request_packet(kind, family, echo, request.payload);
  sockaddr_storage destination;
  const socklen_t length = host::to_host_address(request.destination, destination);
  if (::sendto(socket.fd(), packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&destination),
               length) < 0) {
    return send_failure(errno);
  }

  std::vector<std::uint8_t> buffer(kLargestDatagram);
  for (;;) {
    const int waited = wait_for_socket(socket.fd(), kReadable, deadline);
    if (waited == 0) return EchoOutcome::timed_out;
    if (waited < 0) return EchoOutcome::failed;
    for (;;) {
      Received received;
      const long got = receive(socket.fd(), buffer, received);
      if (got == -EAGAIN) break;
      if (got < 0) return EchoOutcome::failed;
      if (is_reply(kind, family, echo, request.payload, received, reply)) return EchoOutcome::replied;
    }
  }
}

}  // namespace winplat::net::icmp
