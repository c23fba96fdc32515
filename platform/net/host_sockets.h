#pragma once
// The host's BSD socket calls behind the Winsock calls, over the neutral Endpoint. Host sockets are always
// non-blocking: the calls that block on Windows wait in socket_wait.h, the one place network calls block.
// Every call answers a result >= 0, or -errno.

#include <cstddef>

#include "net/endpoint.h"

namespace winplat::net::host {

int open_socket(Family family, Transport transport);
int start_connect(int fd, const Endpoint& to);
// The outcome of a connect that was in progress: 0, or -errno.
int connect_outcome(int fd);
// Sends on a connected socket (`to` null) or to an address; SIGPIPE is never raised.
long send_data(int fd, const void* data, std::size_t size, const Endpoint* to);
// Receives what is there; `from` gets the sender of a datagram. `truncated` tells that a datagram was longer than
// `size` (its rest is dropped, as datagrams are read whole or not at all).
long receive_data(int fd, Transport transport, void* buffer, std::size_t size, Endpoint* from, bool& truncated);
int set_broadcast(int fd, bool on);
// 0 stops receiving, 1 sending, 2 both (Winsock's and the host's values agree).
int shut_down(int fd, int how);
void close_socket(int fd);

}  // namespace winplat::net::host
