#pragma once
// The sockets this process has open, by their Winsock value (the host descriptor). A call holds its socket
// for as long as it runs, so closing a socket from another thread shuts it down at once (ending the waits on
// it) while its descriptor is released, and its number reused, only after the last call on it has returned.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/cancellation.h"
#include "net/endpoint.h"

namespace winplat::net {

struct OpenSocket {
  OpenSocket(int fd, Family family, Transport transport) : fd(fd), family(family), transport(transport) {}
  ~OpenSocket();
  OpenSocket(const OpenSocket&) = delete;
  OpenSocket& operator=(const OpenSocket&) = delete;

  // Shuts the socket down both ways and marks it closed; the waits on it end.
  void close();

  const int fd;
  const Family family;
  const Transport transport;
  std::atomic<bool> closed{false};
  std::atomic<bool> broadcast{false};                // SO_BROADCAST
  std::atomic<bool> sending_shut{false};             // shutdown with SD_SEND or SD_BOTH
  std::atomic<bool> receiving_shut{false};           // shutdown with SD_RECEIVE or SD_BOTH
  std::atomic<std::uint32_t> receive_timeout_ms{0};  // SO_RCVTIMEO; 0: the machine's bound
  std::atomic<std::uint32_t> send_timeout_ms{0};     // SO_SNDTIMEO; 0: the machine's bound
  // Shuts the socket down when the cancellation scope it was opened in is cancelled.
  cancellation::Subscription shutdown_at_cancel;
};

// Enters a socket; answers its Winsock value.
std::uintptr_t register_socket(std::shared_ptr<OpenSocket> socket);
// The socket with that value; null when there is none.
std::shared_ptr<OpenSocket> find_socket(std::uintptr_t value);
// Removes the socket with that value (null when there is none).
std::shared_ptr<OpenSocket> unregister_socket(std::uintptr_t value);
// Removes every socket, for the socket library's last clean-up.
std::vector<std::shared_ptr<OpenSocket>> unregister_all_sockets();

}  // namespace winplat::net
