#pragma once
// Host sockets for the test peers (the HTTP server, the UDP responder, idle ports), written with the host's
// BSD calls so that they stay independent of the platform's Winsock calls they test.

#include <cstdint>
#include <string>
#include <string_view>

namespace winplat::testing::host_sockets {

// A socket (SOCK_STREAM or SOCK_DGRAM) bound to a numeric loopback address and port (0: an ephemeral one);
// -1 when it cannot be had. A stream socket listens with `backlog` when that is not negative.
int bind_loopback(std::string_view address, std::uint16_t port, int type, int backlog);
std::uint16_t local_port(int fd);
// Sends all of the data; false when the peer is gone.
bool send_all(int fd, std::string_view data);
// A pipe whose write end wakes a poll on its read end: the way stop reaches a thread blocked in poll.
struct WakePipe {
  WakePipe();
  ~WakePipe();
  WakePipe(const WakePipe&) = delete;
  WakePipe& operator=(const WakePipe&) = delete;
  void wake() const;
  int read_end = -1;
  int write_end = -1;
};

}  // namespace winplat::testing::host_sockets
