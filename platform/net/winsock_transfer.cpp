// send, recv, sendto and recvfrom. A call blocks as on Windows, waiting in the one network wait until its
// socket's time-out (SO_RCVTIMEO, SO_SNDTIMEO) or, without one, the machine's bound, or until its
// cancellation scope ends.

#include <cerrno>

#include "net/host_sockets.h"
#include "net/network_seams.h"
#include "net/socket_wait.h"
#include "net/winsock_calls.h"

namespace net = winplat::net;

namespace {

std::uint32_t own_or_bound(std::uint32_t own_ms, std::uint32_t bound_ms) { return own_ms != 0 ? own_ms : bound_ms; }

int transmit(const net::OpenSocket& socket, const char* data, int length, int flags, const net::Endpoint* to) {
  if (flags != 0) return net::fail(WSAEOPNOTSUPP);
  if (length < 0 || (!data && length > 0)) return net::fail(WSAEFAULT);
  if (socket.sending_shut) return net::fail(WSAESHUTDOWN);
  const net::WaitDeadline deadline(own_or_bound(socket.send_timeout_ms, winplat::seams::network_bounds().send_ms));
  int sent = 0;
  do {
    const long result = net::host::send_data(socket.fd, data + sent, static_cast<std::size_t>(length - sent), to);
    if (result >= 0) {
      sent += static_cast<int>(result);
      if (socket.transport == net::Transport::udp) break;
      continue;
    }
    if (result != -EAGAIN) return net::fail(net::winsock_error_of(static_cast<int>(-result)));
    if (net::after_wait(socket, net::wait_for_socket(socket.fd, net::kWritable, deadline)) != 0) return SOCKET_ERROR;
  } while (sent < length);
  return sent;
}

// A datagram longer than the buffer fills it, fails with WSAEMSGSIZE and is gone; the next call reads the
// next one.
int receive(const net::OpenSocket& socket, char* buffer, int length, int flags, sockaddr* from, int* fromlen) {
  if (flags != 0) return net::fail(WSAEOPNOTSUPP);
  if (length < 0 || (!buffer && length > 0)) return net::fail(WSAEFAULT);
  if (socket.receiving_shut) return net::fail(WSAESHUTDOWN);
  const int address_size = socket.family == net::Family::v4 ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
  if (from && (!fromlen || *fromlen < address_size)) return net::fail(WSAEFAULT);
  const net::WaitDeadline deadline(
      own_or_bound(socket.receive_timeout_ms, winplat::seams::network_bounds().receive_ms));
  for (;;) {
    net::Endpoint sender;
    bool truncated = false;
    const long result = net::host::receive_data(socket.fd, socket.transport, buffer, static_cast<std::size_t>(length),
                                                from ? &sender : nullptr, truncated);
    if (result >= 0) {
      if (result == 0 && socket.closed) return net::fail(WSAEINTR);
      // A stream socket leaves the address alone, as on Windows.
      if (from && socket.transport == net::Transport::udp) net::store_endpoint(sender, from, fromlen);
      if (truncated) return net::fail(WSAEMSGSIZE);
      return static_cast<int>(result);
    }
    if (result != -EAGAIN) return net::fail(net::winsock_error_of(static_cast<int>(-result)));
    if (net::after_wait(socket, net::wait_for_socket(socket.fd, net::kReadable, deadline)) != 0) return SOCKET_ERROR;
  }
}

}  // namespace

WINBASEAPI int WSAAPI send(SOCKET s, const char* buf, int len, int flags) {
  const auto socket = net::socket_for_wait(s);
  return socket ? transmit(*socket, buf, len, flags, nullptr) : SOCKET_ERROR;
}

WINBASEAPI int WSAAPI sendto(SOCKET s, const char* buf, int len, int flags, const sockaddr* to, int tolen) {
  const auto socket = net::socket_for_wait(s);
  if (!socket) return SOCKET_ERROR;
  // A connected stream socket ignores the address, as on Windows; a datagram socket without one sends to
  // the address it is connected to.
  if (socket->transport == net::Transport::tcp || !to) return transmit(*socket, buf, len, flags, nullptr);
  net::Endpoint target;
  if (const int error = net::destination_of(*socket, to, tolen, target)) return net::fail(error);
  return transmit(*socket, buf, len, flags, &target);
}

WINBASEAPI int WSAAPI recv(SOCKET s, char* buf, int len, int flags) {
  const auto socket = net::socket_for_wait(s);
  return socket ? receive(*socket, buf, len, flags, nullptr, nullptr) : SOCKET_ERROR;
}

WINBASEAPI int WSAAPI recvfrom(SOCKET s, char* buf, int len, int flags, sockaddr* from, int* fromlen) {
  const auto socket = net::socket_for_wait(s);
  return socket ? receive(*socket, buf, len, flags, from, fromlen) : SOCKET_ERROR;
}
