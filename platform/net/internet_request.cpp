/*
 * Carries out an internet request: send follows redirects up to a limit, each step being one
 * exchange_with, which resolves the host and tries its addresses until one connects. The last
 * exchange is kept for read and answer_head. Every call takes call_mutex_, but close only raises
 * the close signal, so it can end a call running on another thread.
 */
#include "net/internet_request.h"

#include "net/name_resolution.h"
#include "net/socket_wait.h"

namespace winplat::net {
namespace {

// Redirects followed for one send, as Windows follows them.
constexpr int kRedirectLimit = 5;

}  // namespace

void InternetRequest::close() {
  // Raised before the children are closed, so a send or read waiting on this request stops at
  // once.
  close_signal_.raise();
  InternetObject::close();
}

DWORD InternetRequest::send(const HttpFields& added) {
  std::lock_guard lock(call_mutex_);
  exchange_.reset();
  // Read once, so every step through the redirects shares the same bounds.
  const seams::NetworkBounds bounds = seams::network_bounds();
  HttpLocation location = spec_.location;
  std::string method = spec_.method;
  for (int followed = 0;; ++followed) {
    std::unique_ptr<HttpExchange> exchange;
    if (const DWORD error = exchange_with(location, method, added, bounds, exchange)) return error;
    const HttpResponseHead& head = exchange->head();
    const auto target = head.field("Location");
    if (!spec_.follow_redirects || !is_followed_redirect(head.status()) || !target) {
      exchange_ = std::move(exchange);
      return 0;
    }
    // With followed counting redirects already taken, the sixth redirect yields nothing and the
    // send fails with ERROR_HTTP_REDIRECT_FAILED.
    const auto next = followed < kRedirectLimit ? redirect_location(location, *target) : std::nullopt;
    if (!next) return ERROR_HTTP_REDIRECT_FAILED;
    // That redirect status turns any method but HEAD into GET for the next step.
    if (head.status() == HTTP_STATUS_REDIRECT_METHOD && method != "HEAD") method = "GET";
    location = *next;
  }
}

DWORD InternetRequest::exchange_with(const HttpLocation& location, const std::string& method,
                                     const HttpFields& added, const seams::NetworkBounds& bounds,
                                     std::unique_ptr<HttpExchange>& exchange) {
  const Resolution resolution = resolve_host(location.server.host, std::nullopt, false);
  // A name is not looked up once the thread's cancellation scope has ended: the send ends as its time-out.
  if (resolution.error != 0) return scope_ended() ? ERROR_INTERNET_TIMEOUT : ERROR_INTERNET_NAME_NOT_RESOLVED;
  // Host comes first, then the request's own fields, and the caller's fields are merged over them.
  HttpFields defaults{{"Host", location.server.host_field()}};
  defaults.insert(defaults.end(), spec_.fields.begin(), spec_.fields.end());
  const HttpRequestHead head{method, location.target, spec_.http10, merged_fields(defaults, added)};
  // Stays the answer when the host resolves to no address at all.
  DWORD error = ERROR_INTERNET_CANNOT_CONNECT;
  for (Endpoint address : resolution.addresses) {
    address.port = location.server.port;
    exchange = std::make_unique<HttpExchange>(head, seams::mapped_destination(Transport::tcp, address), bounds,
                                              close_signal_);
    error = exchange->receive_head();
    if (error == 0) return 0;
    // Only an address that could not be reached gives way to the next one.
    if (exchange->connected() || error == ERROR_INTERNET_OPERATION_CANCELLED) break;
  }
  // Reset on failure, so the caller never keeps an exchange that failed.
  exchange.reset();
  return error;
}

DWORD InternetRequest::read(char* buffer, std::size_t size, std::size_t& got) {
  std::lock_guard lock(call_mutex_);
  // Zeroed first, so a caller sees no bytes even when there is no answer yet.
  got = 0;
  if (!exchange_) return ERROR_INTERNET_INCORRECT_HANDLE_STATE;
  return exchange_->read_body(buffer, size, got);
}

std::optional<HttpResponseHead> InternetRequest::answer_head() {
  std::lock_guard lock(call_mutex_);
  if (!exchange_) return std::nullopt;
  return exchange_->head();
}

}  // namespace winplat::net
