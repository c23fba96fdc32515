// Windows' socket addresses (AF_INET6 is 23 there) to and from the neutral Endpoint, and where they lead.

#include <cstring>

#include "net/network_seams.h"
#include "net/winsock_calls.h"

namespace winplat::net {

int windows_family(Family family) { return family == Family::v4 ? AF_INET : AF_INET6; }

int endpoint_of(const sockaddr* address, int length, Endpoint& out) {
  // The length is first checked against sockaddr_in, before the family is read.
  if (!address || length < static_cast<int>(sizeof(sockaddr_in))) return WSAEFAULT;
  // The reset clears the scope and whatever out held. The IPv4 branch sets no family and relies on
  // the reset.
  out = Endpoint{};
  if (address->sa_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    std::memcpy(out.address.data(), &in->sin_addr, 4);
    out.port = ntohs(in->sin_port);
    return 0;
  }
  if (address->sa_family != AF_INET6) return WSAEAFNOSUPPORT;
  // sockaddr_in6 is larger, so a length that passed the first check can still be too short here.
  if (length < static_cast<int>(sizeof(sockaddr_in6))) return WSAEFAULT;
  const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
  out.family = Family::v6;
  std::memcpy(out.address.data(), &in6->sin6_addr, 16);
  out.port = ntohs(in6->sin6_port);
  out.scope_id = in6->sin6_scope_id;
  return 0;
}

int destination_of(const OpenSocket& socket, const sockaddr* address, int length, Endpoint& target) {
  Endpoint destination;
  if (const int error = endpoint_of(address, length, destination)) return error;
  // No translation between families is made.
  if (destination.family != socket.family) return WSAEAFNOSUPPORT;
  // Limited broadcast needs SO_BROADCAST. The check runs on the destination as given, before the
  // port map.
  if (is_limited_broadcast(destination) && !socket.broadcast) return WSAEACCES;
  // The port map applies only after all checks have passed.
  target = seams::mapped_destination(socket.transport, destination);
  return 0;
}

int store_endpoint(const Endpoint& endpoint, sockaddr* address, int* length) {
  const int needed = endpoint.family == Family::v4 ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
  // *length is both input and output. When it is too small, nothing is written and *length is left
  // unchanged.
  if (!address || !length || *length < needed) return WSAEFAULT;
  // Zero-filling clears padding and fields never set below, such as sin6_flowinfo.
  std::memset(address, 0, needed);
  if (endpoint.family == Family::v4) {
    auto* in = reinterpret_cast<sockaddr_in*>(address);
    in->sin_family = AF_INET;
    in->sin_port = htons(endpoint.port);
    std::memcpy(&in->sin_addr, endpoint.address.data(), 4);
  } else {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(address);
    in6->sin6_family = AF_INET6;
    in6->sin6_port = htons(endpoint.port);
    std::memcpy(&in6->sin6_addr, endpoint.address.data(), 16);
    in6->sin6_scope_id = endpoint.scope_id;
  }
  *length = needed;
  return 0;
}

}  // namespace winplat::net
