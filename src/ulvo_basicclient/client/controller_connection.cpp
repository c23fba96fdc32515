/*
 * Opens a TCP connection by resolving the host to a list of addresses and trying each one in order
 * until one connects. It also wraps send, receive, shutdown and close over the socket handle it
 * returns. A successful open leaves one Winsock startup outstanding, which close_connection
 * balances with WSACleanup, so each open handle must be closed exactly once. A failed open cleans
 * up its own startup. Send and receive timeouts are set as socket options before connecting, while
 * the connect and each receive also run inside a cancellation scope with their own bound.
 */
#include "controller_connection.h"

#include <algorithm>
#include <climits>
#include <string>

#include "net/cancellation_scope.h"
#include "net/winsock2.h"
#include "net/ws2tcpip.h"

namespace ulvo::client {
namespace {

// Owns the getaddrinfo result list and frees it in the destructor, so every return path of
// open_connection releases it. Copying is deleted so that the list is freed only once.
class AddressList {
 public:
  AddressList(const char* host, int port, int& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    // The port is passed as a decimal service string (8080 becomes "8080"), and getaddrinfo's
    // nonzero code on failure lands in `error`.
    error = getaddrinfo(host, std::to_string(port).c_str(), &hints, &first_);
  }
  ~AddressList() {
    if (first_) freeaddrinfo(first_);
  }
  AddressList(const AddressList&) = delete;
  AddressList& operator=(const AddressList&) = delete;
  const addrinfo* first() const { return first_; }

 private:
  addrinfo* first_ = nullptr;
};

void set_bound(SOCKET socket, int option, std::uint32_t ms) {
  // A bound of 0 leaves the socket option untouched, keeping the system's default, as
  // ConnectionBounds promises.
  if (ms == 0) return;
  const DWORD value = ms;
  setsockopt(socket, SOL_SOCKET, option, reinterpret_cast<const char*>(&value), sizeof value);
}

// Connects within its own bound, which ends with the caller's scope too.
bool connect_within(SOCKET socket, const addrinfo& address, std::uint32_t bound_ms) {
  // A bound of 0 maps to INFINITE, so an unset connect bound adds no limit. The scope lasts only
  // for this connect call.
  const winplat::CancellationScope bound(bound_ms == 0 ? INFINITE : bound_ms);
  return connect(socket, address.ai_addr, static_cast<int>(address.ai_addrlen)) == 0;
}

}  // namespace

ConnectionHandle open_connection(const char* host, int port, const ConnectionBounds& bounds, int& error) {
  WSADATA data;
  // WSAStartup returns its code directly rather than through WSAGetLastError. On failure there is
  // nothing to clean up.
  if ((error = WSAStartup(MAKEWORD(2, 2), &data)) != 0) return kNoConnection;
  const AddressList addresses(host, port, error);
  // A lookup that succeeds reports host-not-found unless a later attempt overwrites it. A lookup
  // that fails keeps getaddrinfo's code.
  if (error == 0) error = WSAHOST_NOT_FOUND;  // what stays when the list holds no address
  for (const addrinfo* address = addresses.first(); address; address = address->ai_next) {
    // Each address gets a socket of its own family, so IPv4 and IPv6 entries are both tried. A
    // socket that cannot be created records its code and moves on to the next address.
    const SOCKET socket = ::socket(address->ai_family, SOCK_STREAM, IPPROTO_TCP);
    if (socket == INVALID_SOCKET) {
      error = WSAGetLastError();
      continue;
    }
    set_bound(socket, SO_SNDTIMEO, bounds.send_ms);
    set_bound(socket, SO_RCVTIMEO, bounds.receive_ms);
    // On success the Winsock startup stays held for close_connection to release.
    if (connect_within(socket, *address, bounds.connect_ms)) return static_cast<ConnectionHandle>(socket);
    // The code is read before closesocket, so it reports the connect failure.
    error = WSAGetLastError();
    closesocket(socket);
  }
  // Reached only when no address connected; it balances the WSAStartup above.
  WSACleanup();
  return kNoConnection;
}

long send_bytes(ConnectionHandle connection, const char* data, std::size_t size) {
  // Sizes above INT_MAX are clamped, so one call may send fewer bytes than asked, leaving the rest
  // for further calls.
  const int chunk = static_cast<int>(std::min<std::size_t>(size, INT_MAX));
  const int sent = send(static_cast<SOCKET>(connection), data, chunk, 0);
  return sent == SOCKET_ERROR ? -1 : sent;
}

long receive_bytes(ConnectionHandle connection, char* buffer, std::size_t size, std::uint32_t bound_ms) {
  // Same mapping of 0 to INFINITE as for connect, with the scope covering only this recv.
  const winplat::CancellationScope bound(bound_ms == 0 ? INFINITE : bound_ms);
  const int chunk = static_cast<int>(std::min<std::size_t>(size, INT_MAX));
  const int received = recv(static_cast<SOCKET>(connection), buffer, chunk, 0);
  return received == SOCKET_ERROR ? -1 : received;
}

void shut_down_connection(ConnectionHandle connection, int how) { shutdown(static_cast<SOCKET>(connection), how); }

void close_connection(ConnectionHandle connection) {
  closesocket(static_cast<SOCKET>(connection));
  WSACleanup();
}

}  // namespace ulvo::client
