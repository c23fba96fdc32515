#pragma once
// The TCP connections of the SOAP calls, made with the platform's Winsock calls: host names resolve through
// the machine's name service (the hosts map), connections go through its port map, and every wait ends at the
// calling thread's cancellation scope. Kept apart from the SOAP runtime's header, which brings the host's own
// socket declarations.

#include <cstddef>
#include <cstdint>

namespace ulvo::client {

using ConnectionHandle = std::intptr_t;
inline constexpr ConnectionHandle kNoConnection = -1;

// Milliseconds; 0 leaves the machine's own bound.
struct ConnectionBounds {
  std::uint32_t connect_ms = 0;
  std::uint32_t send_ms = 0;
  std::uint32_t receive_ms = 0;
};

// Connects to the first address of `host` (a name or a numeric address, IPv6 with its zone) that answers on
// `port`. Answers the connection, or kNoConnection with the Winsock code of the last failure in `error`.
ConnectionHandle open_connection(const char* host, int port, const ConnectionBounds& bounds, int& error);
// Bytes sent, or -1.
long send_bytes(ConnectionHandle connection, const char* data, std::size_t size);
// Bytes received, 0 at the end of the stream, or -1 (also when the receive bound or `bound_ms` passed; a
// `bound_ms` of 0 adds no bound).
long receive_bytes(ConnectionHandle connection, char* buffer, std::size_t size, std::uint32_t bound_ms);
// `how`: 0 receiving, 1 sending, 2 both.
void shut_down_connection(ConnectionHandle connection, int how);
void close_connection(ConnectionHandle connection);

}  // namespace ulvo::client
