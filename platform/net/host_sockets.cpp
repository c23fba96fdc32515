/*
 * Thin wrappers over the host's socket calls that turn each failure into a negative errno through
 * result, open every socket non-blocking, and translate Endpoint to and from host addresses for
 * connect, sendto and recvfrom.
 */
#include "net/host_sockets.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "net/host_addresses.h"

namespace winplat::net::host {
namespace {

// errno is read at once, before any other call can change it.
long result(long value) { return value < 0 ? -errno : value; }

}  // namespace

int open_socket(Family family, Transport transport) {
  const int domain = family == Family::v4 ? AF_INET : AF_INET6;
  const int type = transport == Transport::tcp ? SOCK_STREAM : SOCK_DGRAM;
  // CLOEXEC keeps the descriptor out of programs this process executes.
  return static_cast<int>(result(::socket(domain, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)));
}

int start_connect(int fd, const Endpoint& to) {
  sockaddr_storage address;
  const socklen_t length = to_host_address(to, address);
  // On a non-blocking socket a TCP connect usually answers -EINPROGRESS; its result comes later
  // from connect_outcome.
  return static_cast<int>(result(::connect(fd, reinterpret_cast<const sockaddr*>(&address), length)));
}

int connect_outcome(int fd) {
  int error = 0;
  socklen_t length = sizeof error;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return -errno;
  return -error;
}

long send_data(int fd, const void* data, std::size_t size, const Endpoint* to) {
  if (!to) return result(::send(fd, data, size, MSG_NOSIGNAL));
  sockaddr_storage address;
  const socklen_t length = to_host_address(*to, address);
  return result(::sendto(fd, data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&address), length));
}

long receive_data(int fd, Transport transport, void* buffer, std::size_t size, Endpoint* from, bool& truncated) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  // MSG_TRUNC makes a datagram socket answer the datagram's whole length (on a stream socket it would drop
  // the data instead).
  const int flags = transport == Transport::udp ? MSG_TRUNC : 0;
  const long received = result(::recvfrom(fd, buffer, size, flags, reinterpret_cast<sockaddr*>(&address), &length));
  // With MSG_TRUNC a 1500-byte datagram read into 512 bytes answers 1500: truncated is set and 512
  // is answered. A failure answers -errno and is never marked truncated.
  truncated = received > static_cast<long>(size);
  // `from` is left untouched on failure or when the host reported no address.
  if (received >= 0 && from && length > 0) *from = from_host_address(address);
  return truncated ? static_cast<long>(size) : received;
}

int set_broadcast(int fd, bool on) {
  const int value = on ? 1 : 0;
  return static_cast<int>(result(::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &value, sizeof value)));
}

int shut_down(int fd, int how) { return static_cast<int>(result(::shutdown(fd, how))); }

void close_socket(int fd) { ::close(fd); }

}  // namespace winplat::net::host
