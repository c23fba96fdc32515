/*
 * Wraps the host's BSD calls for test peers: bind_loopback turns a numeric address into a bound
 * and, for streams, optionally listening socket; local_port reads back the port the kernel chose
 * for port 0; send_all loops over partial sends; WakePipe owns a pipe used to interrupt a poll.
 * Failures come back as -1, 0 or false, except WakePipe's constructor, which throws.
 */
#include "testing/host_socket_helpers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace winplat::testing::host_sockets {

int bind_loopback(std::string_view address, std::uint16_t port, int type, int backlog) {
  const std::string text(address);
  sockaddr_storage storage{};
  socklen_t length = 0;
  // The text is tried as IPv4 first, then IPv6; sockaddr_storage fits either form, and length
  // tells bind which one it holds.
  if (auto* in = reinterpret_cast<sockaddr_in*>(&storage); inet_pton(AF_INET, text.c_str(), &in->sin_addr) == 1) {
    in->sin_family = AF_INET;
    in->sin_port = htons(port);
    length = sizeof *in;
  } else if (auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
             inet_pton(AF_INET6, text.c_str(), &in6->sin6_addr) == 1) {
    in6->sin6_family = AF_INET6;
    in6->sin6_port = htons(port);
    length = sizeof *in6;
  } else {
    return -1;
  }
  const int fd = ::socket(storage.ss_family, type | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (storage.ss_family == AF_INET6) {
    // Keeps an IPv6 socket from also taking IPv4-mapped traffic on its port; the option's result
    // is not checked.
    const int only = 1;
    ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof only);
  }
  if (::bind(fd, reinterpret_cast<sockaddr*>(&storage), length) != 0 ||
      (type == SOCK_STREAM && backlog >= 0 && ::listen(fd, backlog) != 0)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::uint16_t local_port(int fd) {
  sockaddr_storage storage{};
  socklen_t length = sizeof storage;
  // 0 on failure, which a socket bound to a real port never reports.
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &length) != 0) return 0;
  return ntohs(storage.ss_family == AF_INET ? reinterpret_cast<sockaddr_in&>(storage).sin_port
                                            : reinterpret_cast<sockaddr_in6&>(storage).sin6_port);
}

bool send_all(int fd, std::string_view data) {
  while (!data.empty()) {
    // MSG_NOSIGNAL turns a vanished peer into an error return instead of SIGPIPE; a return of 0 is
    // treated as failure too, so the loop cannot spin.
    const ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

WakePipe::WakePipe() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot create a pipe");
  read_end = ends[0];
  write_end = ends[1];
}

WakePipe::~WakePipe() {
  ::close(read_end);
  ::close(write_end);
}

void WakePipe::wake() const {
  const char byte = 1;
  // The byte's value does not matter; a failed write is ignored because a pipe that is full
  // already has bytes waiting on its read end.
  [[maybe_unused]] const ssize_t written = ::write(write_end, &byte, 1);
}

}  // namespace winplat::testing::host_sockets
