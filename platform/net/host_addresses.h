#pragma once
// The host's socket addresses to and from the neutral Endpoint, for the files that call the host's sockets.
// Code that includes this header does not include winsock2.h: both declare the same names differently.

#include <sys/socket.h>

#include "net/endpoint.h"

namespace winplat::net::host {

// Fills `out` with the address (and port and zone) of the endpoint; answers its length.
socklen_t to_host_address(const Endpoint& endpoint, sockaddr_storage& out);
// An IPv4 or IPv6 host address as an endpoint.
Endpoint from_host_address(const sockaddr_storage& address);

}  // namespace winplat::net::host
