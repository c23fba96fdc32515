// socket, closesocket, connect, shutdown and setsockopt.

#include <cerrno>
#include <cstring>

#include "net/host_sockets.h"
#include "net/network_seams.h"
#include "net/socket_wait.h"
#include "net/winsock_calls.h"

namespace net = winplat::net;

namespace {

// A BOOL option: Windows takes a nonzero first byte when the caller passes less than a BOOL.
bool option_flag(const char* value, int length) {
  if (length >= static_cast<int>(sizeof(BOOL))) {
    BOOL flag = 0;
    std::memcpy(&flag, value, sizeof flag);
    return flag != 0;
  }
  return value[0] != 0;
}

}  // namespace

WINBASEAPI SOCKET WSAAPI socket(int af, int type, int protocol) {
  if (!net::winsock_started()) {
    net::fail(WSANOTINITIALISED);
    return INVALID_SOCKET;
  }
  if (af != AF_INET && af != AF_INET6) {
    net::fail(WSAEAFNOSUPPORT);
    return INVALID_SOCKET;
  }
  if (type != SOCK_STREAM && type != SOCK_DGRAM) {
    net::fail(WSAESOCKTNOSUPPORT);
    return INVALID_SOCKET;
  }
  const auto transport = type == SOCK_STREAM ? net::Transport::tcp : net::Transport::udp;
  if (protocol != 0 && protocol != (transport == net::Transport::tcp ? IPPROTO_TCP : IPPROTO_UDP)) {
    net::fail(WSAEPROTONOSUPPORT);
    return INVALID_SOCKET;
  }
  const auto family = af == AF_INET ? net::Family::v4 : net::Family::v6;
  const int fd = net::host::open_socket(family, transport);
  if (fd < 0) {
    net::fail(net::winsock_error_of(-fd));
    return INVALID_SOCKET;
  }
  auto open = std::make_shared<net::OpenSocket>(fd, family, transport);
  open->shutdown_at_cancel = net::shut_down_at_cancel(fd);
  return net::register_socket(std::move(open));
}

WINBASEAPI int WSAAPI closesocket(SOCKET s) {
  if (!net::winsock_started()) return net::fail(WSANOTINITIALISED);
  const auto socket = net::unregister_socket(s);
  if (!socket) return net::fail(WSAENOTSOCK);
  socket->close();
  return 0;
}

WINBASEAPI int WSAAPI shutdown(SOCKET s, int how) {
  const auto socket = net::socket_for_call(s);
  if (!socket) return SOCKET_ERROR;
  if (how != SD_RECEIVE && how != SD_SEND && how != SD_BOTH) return net::fail(WSAEINVAL);
  const int result = net::host::shut_down(socket->fd, how);
  if (result < 0) return net::fail(net::winsock_error_of(-result));
  // The host would still receive, and report a send as a broken pipe: Windows refuses both calls.
  if (how != SD_SEND) socket->receiving_shut = true;
  if (how != SD_RECEIVE) socket->sending_shut = true;
  return 0;
}

WINBASEAPI int WSAAPI setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen) {
  const auto socket = net::socket_for_call(s);
  if (!socket) return SOCKET_ERROR;
  if (level != SOL_SOCKET) return net::fail(WSAENOPROTOOPT);
  if (!optval || optlen < 1) return net::fail(WSAEFAULT);
  switch (optname) {
    case SO_BROADCAST: {
      const bool on = option_flag(optval, optlen);
      if (socket->transport != net::Transport::udp) return net::fail(WSAENOPROTOOPT);
      // The host needs it too, for a broadcast the port map leaves where it is.
      const int result = net::host::set_broadcast(socket->fd, on);
      if (result < 0) return net::fail(net::winsock_error_of(-result));
      socket->broadcast = on;
      return 0;
    }
    case SO_RCVTIMEO:
    case SO_SNDTIMEO: {
      if (optlen < static_cast<int>(sizeof(DWORD))) return net::fail(WSAEFAULT);
      DWORD milliseconds = 0;
      std::memcpy(&milliseconds, optval, sizeof milliseconds);
      (optname == SO_RCVTIMEO ? socket->receive_timeout_ms : socket->send_timeout_ms) = milliseconds;
      return 0;
    }
    default:
      return net::fail(WSAENOPROTOOPT);
  }
}

WINBASEAPI int WSAAPI connect(SOCKET s, const sockaddr* name, int namelen) {
  const auto socket = net::socket_for_wait(s);
  if (!socket) return SOCKET_ERROR;
  net::Endpoint target;
  if (const int error = net::destination_of(*socket, name, namelen, target)) return net::fail(error);
  int result = net::host::start_connect(socket->fd, target);
  if (result == -EINPROGRESS) {
    const net::WaitDeadline deadline(winplat::seams::network_bounds().connect_ms);
    if (net::after_wait(*socket, net::wait_for_socket(socket->fd, net::kWritable, deadline)) != 0) return SOCKET_ERROR;
    result = net::host::connect_outcome(socket->fd);
  }
  return result < 0 ? net::fail(net::winsock_error_of(-result)) : 0;
}
