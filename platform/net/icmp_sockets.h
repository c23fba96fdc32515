#pragma once
// ICMP echo over the host's sockets, behind the Windows ICMP calls: a ping socket (a datagram socket of the
// ICMP protocol, for which the kernel picks the identifier and delivers only the socket's own replies) where
// the host lets this process open one, else a raw socket. Each echo opens a socket of its own and takes only
// the reply that matches its identifier, sequence and payload, so that concurrent echoes never take each
// other's replies.

#include <cstdint>
#include <optional>
#include <span>

#include "net/endpoint.h"

namespace winplat::net::icmp {

enum class SocketKind { ping, raw };

// The first kind of ICMP socket of the family that this process may open (the seam permitting); nothing when
// neither, with the host's errno of the refusal in `error` (EACCES or EPERM when it was one of permission).
std::optional<SocketKind> usable_kind(Family family, int& error);

struct EchoRequest {
  Endpoint destination;            // its scope id for a link-local IPv6 address
  std::optional<Endpoint> source;  // the socket is bound to it when given
  std::span<const std::uint8_t> payload;
  std::uint8_t hop_limit = 0;  // time to live or hop limit; 0: the system's default
  std::uint8_t tos = 0;        // IPv4 only
  bool dont_fragment = false;  // IPv4 only
  std::uint32_t timeout_ms = 0;  // milliseconds of the clock seam
};

enum class EchoOutcome { replied, timed_out, net_unreachable, host_unreachable, too_big, failed };

struct EchoReply {
  Endpoint from;
  std::uint8_t hop_limit = 0;  // the reply's time to live (IPv4)
  std::uint8_t tos = 0;        // the reply's type of service (IPv4)
};

// Sends one echo request and waits for its reply (which carries the request's payload) within the time-out
// and the calling thread's cancellation scope; a scope that has ended sends nothing and times out at once.
EchoOutcome echo(SocketKind kind, const EchoRequest& request, EchoReply& reply);

}  // namespace winplat::net::icmp
