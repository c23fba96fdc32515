#pragma once
// One HTTP request and its answer over libcurl, on one connection to an address the caller has mapped already.
// libcurl never waits on its own here: the exchange drives it through its socket interface and waits only in
// wait_for_sockets (socket_wait.h), where every network wait of the platform happens. Until the connection is
// made a wait is bounded by the machine root's connect bound, then each receive by its receive bound; the
// request's close signal ends any wait at once, and the thread's cancellation scope ends it as a time-out.

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "base/wintypes.h"
#include "net/endpoint.h"
#include "net/http_close_signal.h"
#include "net/http_request_head.h"
#include "net/http_response_head.h"
#include "net/network_seams.h"

namespace winplat::net {

class HttpExchange {
 public:
  HttpExchange(const HttpRequestHead& request, const Endpoint& destination, const seams::NetworkBounds& bounds,
               const HttpCloseSignal& close_signal);
  ~HttpExchange();
  HttpExchange(const HttpExchange&) = delete;
  HttpExchange& operator=(const HttpExchange&) = delete;

  // Connects, sends the request and waits for the head of the answer. Answers 0 or the internet error.
  DWORD receive_head();
  // Whether the connection was made: a failure before it may be tried at another address.
  bool connected() const { return connected_; }
  const HttpResponseHead& head() const { return head_; }
  // Up to `size` bytes of the body as they come, `got` 0 at its end. Answers 0 or the internet error.
  DWORD read_body(char* buffer, std::size_t size, std::size_t& got);

 private:
  static std::size_t on_header(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* self);
  static int on_connected(void* self, char* remote_ip, char* local_ip, int remote_port, int local_port);
  static int on_socket(CURL* easy, curl_socket_t socket, int what, void* self, void* socket_data);
  static int on_timer(CURLM* multi, long timeout_ms, void* self);

  // Runs the transfer until `done` holds or it has ended. Answers 0, or the internet error of a wait that
  // passed its bound or was ended by the close signal.
  DWORD run_until(const std::function<bool()>& done);
  // Lets libcurl act on a socket that is ready (or on its timer, with CURL_SOCKET_TIMEOUT).
  void act(curl_socket_t socket, int events);
  std::uint32_t phase_bound_ms() const;
  // Real milliseconds until libcurl's timer is due; nothing when it is not set.
  std::optional<std::int64_t> timer_left_ms() const;
  std::size_t held() const { return body_.size() - body_taken_; }
  DWORD outcome_error() const;

  CURL* easy_ = nullptr;
  CURLM* multi_ = nullptr;
  curl_slist* fields_ = nullptr;
  const seams::NetworkBounds bounds_;
  const HttpCloseSignal& close_signal_;

  std::map<curl_socket_t, int> watched_;  // libcurl's sockets and what it waits for on each (CURL_POLL_*)
  std::optional<std::chrono::steady_clock::time_point> timer_at_;
  std::optional<CURLcode> outcome_;  // set when the transfer has ended
  bool connected_ = false;
  std::uint64_t progress_ = 0;  // counts what arrives, so that each receive gets its own bound

  HttpResponseHead head_;
  std::string body_;  // received, not yet read
  std::size_t body_taken_ = 0;
  bool paused_ = false;  // libcurl holds back what arrives until the reader has taken what is held here
};

}  // namespace winplat::net
