/*
 * Opens and drives one non-blocking stream socket to an RPC server. open connects either to the
 * UNIX-domain socket at the local endpoint path or to each resolved TCP address in turn, never
 * waiting past the deadline. The connected descriptor goes to a Connection, which subscribes a
 * shutdown at cancellation and closes the descriptor when destroyed. send_all and receive_exact
 * loop over partial transfers, wait for readiness when the socket would block, and turn each
 * ending into an Outcome. The helpers answer 0 when connected, a negative errno on failure, or 1
 * when the wait ended first.
 */
#include "rpc/connection.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>

#include "net/host_sockets.h"
#include "net/name_resolution.h"
#include "net/network_seams.h"

namespace winplat::rpc {
namespace {

// Waits for a non-blocking connect begun on `fd`; answers 0 or -errno, or 1 when the wait ended first.
int finish_connect(int fd, int started, const net::WaitDeadline& deadline) {
  // A connect that finished or failed at once needs no wait; Linux UNIX-domain sockets report
  // EAGAIN when the listener's backlog is full.
  if (started != -EINPROGRESS && started != -EAGAIN) return started;
  if (net::wait_for_socket(fd, net::kWritable, deadline) <= 0) return 1;
  return net::host::connect_outcome(fd);
}

int open_local(const std::string& name, const net::WaitDeadline& deadline, int& fd) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = local_endpoint_path(name).string();
  // The path and its terminating NUL must fit in sun_path. An empty name is refused before any
  // socket is made.
  if (name.empty() || path.size() >= sizeof address.sun_path) return -ENOENT;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -errno;
  const int started = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ? 0 : -errno;
  return finish_connect(fd, started, deadline);
}

// Tries the host's addresses in order until one accepts.
int open_tcp(const BindingTarget& target, const net::WaitDeadline& deadline, int& fd) {
  // An empty host means this machine.
  const std::string host = target.host.empty() ? "localhost" : target.host;
  const net::Resolution resolution = net::resolve_host(host, std::nullopt, false);
  if (resolution.error != 0 || resolution.addresses.empty()) return -EHOSTUNREACH;
  int outcome = -ECONNREFUSED;
  for (net::Endpoint address : resolution.addresses) {
    address.port = target.port;
    const net::Endpoint destination = seams::mapped_destination(net::Transport::tcp, address);
    fd = net::host::open_socket(destination.family, net::Transport::tcp);
    // A socket that cannot be opened ends the whole attempt, not just this address.
    if (fd < 0) return fd;
    outcome = finish_connect(fd, net::host::start_connect(fd, destination), deadline);
    // A wait that ran out (1) stops the loop, because every later address would share the same
    // spent deadline.
    if (outcome == 0 || outcome == 1) return outcome;
    net::host::close_socket(fd);
    fd = -1;
  }
  // The status of the last address tried.
  return outcome;
}

}  // namespace

Outcome Connection::unready() { return net::scope_ended() ? Outcome::cancelled : Outcome::timed_out; }

Outcome Connection::open(const BindingTarget& target, const net::WaitDeadline& deadline,
                         std::unique_ptr<Connection>& connection) {
  if (net::scope_ended()) return Outcome::cancelled;
  int fd = -1;
  const int outcome =
      target.protocol == Protocol::local ? open_local(target.local_name, deadline, fd) : open_tcp(target, deadline, fd);
  if (outcome == 0) {
    connection.reset(new Connection(fd));
    return Outcome::done;
  }
  if (fd >= 0) net::host::close_socket(fd);
  // A connect wait that ended because the cancellation scope ended is cancelled. A connect that
  // ran out of time is reported as unreachable, not timed_out.
  return outcome == 1 && net::scope_ended() ? Outcome::cancelled : Outcome::unreachable;
}

Connection::Connection(int fd) : fd_(fd), shutdown_at_cancel_(net::shut_down_at_cancel(fd)) {}

Connection::~Connection() {
  // The subscription is dropped before close, so a cancellation can no longer shut down a
  // descriptor number that close has freed.
  shutdown_at_cancel_ = {};
  net::host::close_socket(fd_);
}

Outcome Connection::send_all(std::span<const std::uint8_t> bytes, const net::WaitDeadline& deadline) {
  while (!bytes.empty()) {
    if (net::scope_ended()) return Outcome::cancelled;
    const long sent = net::host::send_data(fd_, bytes.data(), bytes.size(), nullptr);
    // EINTR is handled like a full buffer: wait for readiness, then retry the same bytes.
    if (sent == -EAGAIN || sent == -EINTR) {
      if (net::wait_for_socket(fd_, net::kWritable, deadline) <= 0) return unready();
      continue;
    }
    if (sent <= 0) return net::scope_ended() ? Outcome::cancelled : Outcome::lost;
    bytes = bytes.subspan(static_cast<std::size_t>(sent));
  }
  return Outcome::done;
}

Outcome Connection::receive_exact(std::span<std::uint8_t> bytes, const net::WaitDeadline& deadline) {
  while (!bytes.empty()) {
    if (net::scope_ended()) return Outcome::cancelled;
    bool truncated = false;
    const long received =
        net::host::receive_data(fd_, net::Transport::tcp, bytes.data(), bytes.size(), nullptr, truncated);
    if (received == -EAGAIN || received == -EINTR) {
      if (net::wait_for_socket(fd_, net::kReadable, deadline) <= 0) return unready();
      continue;
    }
    // A receive of 0 means the server closed the connection.
    if (received <= 0) return net::scope_ended() ? Outcome::cancelled : Outcome::lost;
    bytes = bytes.subspan(static_cast<std::size_t>(received));
  }
  return Outcome::done;
}

}  // namespace winplat::rpc
