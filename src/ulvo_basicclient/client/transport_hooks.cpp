#include "transport_hooks.h"

#include <cstdint>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "controller_connection.h"

namespace ulvo::client {
namespace {

// The runtime's time-outs: seconds when positive, microseconds when negative, none when 0.
std::uint32_t milliseconds_of(int timeout) {
  if (timeout > 0) return static_cast<std::uint32_t>(timeout) * 1000;
  if (timeout < 0) return static_cast<std::uint32_t>((-static_cast<long long>(timeout) + 999) / 1000);
  return 0;
}

SOAP_SOCKET open_hook(soap* context, const char* /*endpoint*/, const char* host, int port) {
  const ConnectionBounds bounds{milliseconds_of(context->connect_timeout), milliseconds_of(context->send_timeout),
                                milliseconds_of(context->recv_timeout)};
  int error = 0;
  const ConnectionHandle connection = open_connection(host, port, bounds, error);
  if (connection == kNoConnection) {
    context->errnum = error;
    soap_set_receiver_error(context, "no connection to the controller", host, SOAP_TCP_ERROR);
    return SOAP_INVALID_SOCKET;
  }
  return static_cast<SOAP_SOCKET>(connection);
}

int close_socket_hook(soap* /*context*/, SOAP_SOCKET socket) {
  close_connection(static_cast<ConnectionHandle>(socket));
  return SOAP_OK;
}

int shut_down_socket_hook(soap* /*context*/, SOAP_SOCKET socket, int how) {
  shut_down_connection(static_cast<ConnectionHandle>(socket), how);
  return SOAP_OK;
}

int close_hook(soap* context) {
  if (soap_valid_socket(context->socket)) {
    close_socket_hook(context, context->socket);
    context->socket = SOAP_INVALID_SOCKET;
  }
  return SOAP_OK;
}

int send_hook(soap* context, const char* data, std::size_t size) {
  while (size > 0) {
    const long sent = send_bytes(static_cast<ConnectionHandle>(context->socket), data, size);
    if (sent <= 0) return context->error = SOAP_EOF;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return SOAP_OK;
}

// Milliseconds left of the transfer time-out of the message being received (which the runtime started at
// `start`, in whole seconds), at least 1; 0 when the context sets none; nullopt when it has passed. The
// runtime's own check of it lives in its socket code, which the receive hook replaces.
std::optional<std::uint32_t> transfer_time_left(const soap& context) {
  const std::uint32_t transfer_ms = milliseconds_of(context.transfer_timeout);
  if (transfer_ms == 0) return 0;
  const std::time_t started = static_cast<std::time_t>(context.start);
  const std::time_t now = std::time(nullptr);
  const std::uint64_t elapsed_ms = now > started ? static_cast<std::uint64_t>(now - started) * 1000 : 0;
  if (elapsed_ms >= transfer_ms) return std::nullopt;
  return static_cast<std::uint32_t>(transfer_ms - elapsed_ms);
}

// 0 tells the runtime that nothing more comes, a failure included.
std::size_t receive_hook(soap* context, char* buffer, std::size_t size) {
  const std::optional<std::uint32_t> time_left = transfer_time_left(*context);
  if (!time_left) return 0;
  const long received = receive_bytes(static_cast<ConnectionHandle>(context->socket), buffer, size, *time_left);
  return received > 0 ? static_cast<std::size_t>(received) : 0;
}

// Writes one header line as the runtime's own writer does.
int post_header_hook(soap* context, const char* key, const char* value) {
  if (key) {
    if (soap_send(context, key)) return context->error;
    if (value) {
      const std::string written = std::strcmp(key, "Host") == 0 ? host_header_without_zone(value) : value;
      if (soap_send_raw(context, ": ", 2) || soap_send(context, written.c_str())) return context->error;
    }
  }
  return soap_send_raw(context, "\r\n", 2);
}

}  // namespace

std::string host_header_without_zone(const std::string& value) {
  if (value.empty() || value.front() != '[') return value;
  const std::size_t close = value.find(']');
  const std::size_t zone = value.find('%');
  if (close == std::string::npos || zone == std::string::npos || zone > close) return value;
  return value.substr(0, zone) + value.substr(close);
}

void route_through_platform(soap& context) {
  context.fopen = open_hook;
  context.fclose = close_hook;
  context.fclosesocket = close_socket_hook;
  context.fshutdownsocket = shut_down_socket_hook;
  context.fsend = send_hook;
  context.frecv = receive_hook;
  context.fposthdr = post_header_hook;
}

}  // namespace ulvo::client
