/*
 * Copies the family, the port (swapped between host and network order), the address bytes and the
 * IPv6 zone between Endpoint and a sockaddr_in or sockaddr_in6 held in a sockaddr_storage.
 */
#include "net/host_addresses.h"

#include <netinet/in.h>

#include <cstring>

namespace winplat::net::host {

socklen_t to_host_address(const Endpoint& endpoint, sockaddr_storage& out) {
  // Zeroing first leaves fields the endpoint lacks, such as the IPv6 flow information, at 0.
  std::memset(&out, 0, sizeof out);
  if (endpoint.family == Family::v4) {
    auto& in = reinterpret_cast<sockaddr_in&>(out);
    in.sin_family = AF_INET;
    in.sin_port = htons(endpoint.port);
    std::memcpy(&in.sin_addr, endpoint.address.data(), 4);
    // The length answered is that of the record filled, not of the whole storage.
    return sizeof in;
  }
  auto& in6 = reinterpret_cast<sockaddr_in6&>(out);
  in6.sin6_family = AF_INET6;
  in6.sin6_port = htons(endpoint.port);
  std::memcpy(&in6.sin6_addr, endpoint.address.data(), 16);
  in6.sin6_scope_id = endpoint.scope_id;
  return sizeof in6;
}

Endpoint from_host_address(const sockaddr_storage& address) {
  Endpoint endpoint;
  // Any family other than AF_INET is read as IPv6.
  if (address.ss_family == AF_INET) {
    const auto& in = reinterpret_cast<const sockaddr_in&>(address);
    std::memcpy(endpoint.address.data(), &in.sin_addr, 4);
    endpoint.port = ntohs(in.sin_port);
  } else {
    const auto& in6 = reinterpret_cast<const sockaddr_in6&>(address);
    endpoint.family = Family::v6;
    std::memcpy(endpoint.address.data(), &in6.sin6_addr, 16);
    endpoint.port = ntohs(in6.sin6_port);
    endpoint.scope_id = in6.sin6_scope_id;
  }
  return endpoint;
}

}  // namespace winplat::net::host
