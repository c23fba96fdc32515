/*
 * Opens a raw ICMP and a raw ICMPv6 socket, both non-blocking, and lets find read datagrams from
 * one of them until an echo request with the wanted payload arrives or the bound passes. IPv4
 * datagrams arrive with their IP header, from which the TTL is read; IPv6 ones arrive without it,
 * so the hop limit is asked for as ancillary data. Datagrams read and not matched are consumed, so
 * a later find does not see them again.
 */
#include "testing/icmp_capture.h"

#include <netinet/icmp6.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace winplat::testing {
namespace {

// Type, code, checksum, identifier and sequence take 8 bytes before the payload.
constexpr std::size_t kEchoHeaderBytes = 8;

// An echo request in a datagram of the raw socket, if it is one.
std::optional<EchoRequestCapture::Request> request_in(const std::uint8_t* bytes, std::size_t size, bool v6,
                                                      std::uint8_t hop_limit) {
  if (!v6) {
    // An IPv4 raw socket reads the IP header: its time to live is at byte 8.
    if (size < 20 || size < (bytes[0] & 0x0Fu) * 4u) return std::nullopt;
    hop_limit = bytes[8];
    const std::size_t header_bytes = (bytes[0] & 0x0Fu) * 4u;
    bytes += header_bytes;
    size -= header_bytes;
  }
  // Only the type is checked; code, checksum, identifier and sequence are not.
  if (size < kEchoHeaderBytes || bytes[0] != (v6 ? ICMP6_ECHO_REQUEST : ICMP_ECHO)) return std::nullopt;
  return EchoRequestCapture::Request{hop_limit, std::string(reinterpret_cast<const char*>(bytes) + kEchoHeaderBytes,
                                                            size - kEchoHeaderBytes)};
}

}  // namespace

EchoRequestCapture::EchoRequestCapture()
    : v4_(::socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP)),
      v6_(::socket(AF_INET6, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMPV6)) {
  // When a socket could not be opened, its setup is skipped and find answers nothing for that
  // family.
  if (v6_ >= 0) {
    const int on = 1;
    ::setsockopt(v6_, IPPROTO_IPV6, IPV6_RECVHOPLIMIT, &on, sizeof on);
    icmp6_filter filter;
    ICMP6_FILTER_SETBLOCKALL(&filter);
    // The kernel then passes only echo requests on this socket; the IPv4 socket has no such
    // filter, so request_in drops other types there.
    ICMP6_FILTER_SETPASS(ICMP6_ECHO_REQUEST, &filter);
    ::setsockopt(v6_, IPPROTO_ICMPV6, ICMP6_FILTER, &filter, sizeof filter);
  }
}

EchoRequestCapture::~EchoRequestCapture() {
  if (v4_ >= 0) ::close(v4_);
  if (v6_ >= 0) ::close(v6_);
}

std::optional<EchoRequestCapture::Request> EchoRequestCapture::find(std::string_view payload, bool v6,
                                                                     std::chrono::milliseconds bound) const {
  const int fd = v6 ? v6_ : v4_;
  if (fd < 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + bound;
  std::vector<std::uint8_t> buffer(65536);
  for (;;) {
    iovec part{buffer.data(), buffer.size()};
    alignas(cmsghdr) unsigned char control[64];
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const long got = ::recvmsg(fd, &message, 0);
    if (got >= 0) {
      // Stays 0 when no hop-limit message is attached, as on the IPv4 socket, whose TTL request_in
      // reads from the IP header instead.
      std::uint8_t hop_limit = 0;
      for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level == IPPROTO_IPV6 && c->cmsg_type == IPV6_HOPLIMIT) {
          int value = 0;
          std::memcpy(&value, CMSG_DATA(c), sizeof value);
          hop_limit = static_cast<std::uint8_t>(value);
        }
      }
      auto request = request_in(buffer.data(), static_cast<std::size_t>(got), v6, hop_limit);
      if (request && request->payload == payload) return request;
      continue;
    }
    using namespace std::chrono;
    const auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
    // The poll's result is not checked: data, a timeout or an interruption all loop back to
    // recvmsg and a fresh deadline check.
    if (left.count() <= 0) return std::nullopt;
    pollfd waited{fd, POLLIN, 0};
    ::poll(&waited, 1, static_cast<int>(left.count()));
  }
}

}  // namespace winplat::testing
