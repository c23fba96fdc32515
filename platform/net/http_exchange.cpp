/*
 * Drives one libcurl transfer through the multi socket interface: static callbacks record the
 * sockets libcurl watches, its timer, head lines, body bytes and the connection, bumping progress_
 * as data or the connection arrives. run_until waits on those sockets and the close signal's
 * descriptor, then hands ready sockets or a due timer to curl_multi_socket_action. receive_head
 * runs it until the head is complete; read_body serves bytes from body_ and unpauses libcurl once
 * they are drained.
 */
#include "net/http_exchange.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "net/socket_wait.h"
#include "net/wininet.h"

namespace winplat::net {
namespace {

// What the reader may leave unread before libcurl is paused: the body is read as it comes, never gathered.
constexpr std::size_t kHeldBodyLimit = 64 * 1024;
// What libcurl takes off the socket at once: a receive of this size serves several reads of the products.
constexpr std::size_t kReceiveBuffer = 64 * 1024;

void initialise_curl() {
  static std::once_flag once;
  // curl_global_init is not thread-safe, so it runs once for all exchanges, whichever thread comes
  // first.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The mapped address itself: libcurl resolves nothing and connects exactly there. The zone goes separately.
std::string url_of(Endpoint destination) {
  const std::uint16_t port = destination.port;
  destination.scope_id = 0;
  const std::string host = destination.address_text();
  return "http://" + (destination.family == Family::v6 ? '[' + host + ']' : host) + ':' + std::to_string(port) + '/';
}

curl_slist* field_list(const HttpFields& fields) {
  curl_slist* list = nullptr;
  // "Name;" is libcurl's way to send a field without a value ("Name:" would remove it).
  for (const auto& [name, value] : fields) list = curl_slist_append(list, (name + (value.empty() ? ";" : ": " + value)).c_str());
  // libcurl would add an Accept field of its own.
  const bool accepts = std::any_of(fields.begin(), fields.end(), [](const auto& f) { return equal_ignoring_ascii_case(f.first, "Accept"); });
  if (!accepts) list = curl_slist_append(list, "Accept:");
  return list;
}

// A send or receive error is a reset only when the host reported ECONNRESET; every code not
// listed, CURLE_OK included, maps to the internal error.
DWORD internet_error(CURLcode code, long os_error) {
  switch (code) {
    case CURLE_COULDNT_CONNECT:
      return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
      return ERROR_INTERNET_TIMEOUT;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
      return os_error == ECONNRESET ? ERROR_INTERNET_CONNECTION_RESET : ERROR_INTERNET_CONNECTION_ABORTED;
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
      return ERROR_INTERNET_CONNECTION_ABORTED;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    default:
      return ERROR_INTERNET_INTERNAL_ERROR;
  }
}

// CURL_POLL_INOUT sets both bits; CURL_POLL_NONE gives 0, and run_until then leaves that socket
// out of the wait.
unsigned wanted_of(int what) {
  unsigned wanted = 0;
  if (what & CURL_POLL_IN) wanted |= kReadable;
  if (what & CURL_POLL_OUT) wanted |= kWritable;
  return wanted;
}

int events_of(unsigned ready) {
  int events = 0;
  if (ready & kReadable) events |= CURL_CSELECT_IN;
  if (ready & kWritable) events |= CURL_CSELECT_OUT;
  return events;
}

}  // namespace

HttpExchange::HttpExchange(const HttpRequestHead& request, const Endpoint& destination,
                           const seams::NetworkBounds& bounds, const HttpCloseSignal& close_signal)
    : bounds_(bounds), close_signal_(close_signal) {
  initialise_curl();
  easy_ = curl_easy_init();
  multi_ = curl_multi_init();
  // With a handle missing the exchange stays unconfigured and receive_head answers
  // ERROR_INTERNET_INTERNAL_ERROR; the destructor copes with either being null.
  if (!easy_ || !multi_) return;
  fields_ = field_list(request.fields);
  curl_easy_setopt(easy_, CURLOPT_URL, url_of(destination).c_str());
  // The URL path is "/"; the caller's target is sent in its place as it stands.
  curl_easy_setopt(easy_, CURLOPT_REQUEST_TARGET, request.target.c_str());
  if (destination.scope_id != 0) curl_easy_setopt(easy_, CURLOPT_ADDRESS_SCOPE, static_cast<long>(destination.scope_id));
  if (request.method == "HEAD")
    curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L);
  else if (request.method != "GET")
    curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  curl_easy_setopt(easy_, CURLOPT_HTTP_VERSION,
                   static_cast<long>(request.http10 ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, fields_);
  // No proxy, whatever the environment's variables say.
  curl_easy_setopt(easy_, CURLOPT_PROXY, "");
  curl_easy_setopt(easy_, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http");
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, static_cast<long>(kReceiveBuffer));
  curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &HttpExchange::on_header);
  curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &HttpExchange::on_body);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  // libcurl calls this once the connection is made, before the request goes out; it switches the
  // bound from connect to receive.
  curl_easy_setopt(easy_, CURLOPT_PREREQFUNCTION, &HttpExchange::on_connected);
  curl_easy_setopt(easy_, CURLOPT_PREREQDATA, this);
  curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &HttpExchange::on_socket);
  curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
  curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &HttpExchange::on_timer);
  curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
  curl_multi_add_handle(multi_, easy_);
}

HttpExchange::~HttpExchange() {
  if (multi_ && easy_) curl_multi_remove_handle(multi_, easy_);
  if (easy_) curl_easy_cleanup(easy_);
  if (multi_) curl_multi_cleanup(multi_);
  curl_slist_free_all(fields_);
}

DWORD HttpExchange::receive_head() {
  if (!easy_ || !multi_) return ERROR_INTERNET_INTERNAL_ERROR;
  if (const DWORD error = run_until([this] { return head_.complete(); })) return error;
  // A transfer that ended without a complete head maps its result; CURLE_OK there becomes the
  // internal error.
  return head_.complete() ? 0 : outcome_error();
}

DWORD HttpExchange::read_body(char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  if (size == 0) return 0;
  for (;;) {
    if (held() > 0) {
      // With 100 bytes held and size 40, got is 40 and 60 stay held.
      got = std::min(size, held());
      std::memcpy(buffer, body_.data() + body_taken_, got);
      body_taken_ += got;
      if (body_taken_ == body_.size()) {
        body_.clear();
        body_taken_ = 0;
      }
      return 0;
    }
    // paused_ is set only once held bytes reached kHeldBodyLimit, so the reader has now drained
    // them.
    if (paused_) {
      // libcurl hands over what it held back at once, and reads on.
      paused_ = false;
      curl_easy_pause(easy_, CURLPAUSE_CONT);
      continue;
    }
    // Ended with nothing held: CURLE_OK is the body's end, with got 0.
    if (outcome_) return *outcome_ == CURLE_OK ? 0 : outcome_error();
    if (const DWORD error = run_until([this] { return held() > 0 || paused_; })) return error;
  }
}

DWORD HttpExchange::run_until(const std::function<bool()>& done) {
  // When callbacks move progress_, the phase deadline starts over, with the receive bound once
  // on_connected ran: data every 500 ms never passes a 1000 ms receive bound.
  std::uint64_t progress_seen = progress_;
  WaitDeadline phase(phase_bound_ms());
  for (;;) {
    // The close signal is checked before the scope, so a closed request answers cancelled even
    // after the scope has ended.
    if (close_signal_.raised()) return ERROR_INTERNET_OPERATION_CANCELLED;
    // Nothing more goes on the wire once the thread's cancellation scope has ended.
    if (scope_ended()) return ERROR_INTERNET_TIMEOUT;
    if (done() || outcome_) return 0;
    const std::optional<std::int64_t> timer_left = timer_left_ms();
    if (timer_left == 0) {
      // Reset before acting, since act may set a new timer through on_timer.
      timer_at_.reset();
      act(CURL_SOCKET_TIMEOUT, 0);
      continue;
    }
    if (progress_ != progress_seen) {
      progress_seen = progress_;
      phase = WaitDeadline(phase_bound_ms());
    }
    // The close descriptor sits at index 0, so its readiness is never handed to libcurl; the next
    // turn finds raised() true instead.
    std::vector<SocketWait> waits{{close_signal_.fd(), kReadable}};
    for (const auto& [socket, what] : watched_)
      if (const unsigned wanted = wanted_of(what)) waits.push_back({socket, wanted});
    // libcurl's timer counts real time; a faster clock seam only makes this wait shorter.
    const bool timer_first = timer_left && *timer_left < phase.remaining_ms();
    const WaitDeadline deadline = timer_first ? WaitDeadline(*timer_left) : phase;
    const int ready = wait_for_sockets(waits, deadline);
    // Timer 5 ms, phase 30000 ms: the wait lasts 5 ms and answers 0, and the next turn finds the
    // timer due and acts on it.
    if (ready == 0 && timer_first && deadline.remaining_ms() == 0) continue;
    // The bound passed, or the thread's cancellation scope ended the wait before it.
    if (ready <= 0) return ERROR_INTERNET_TIMEOUT;
    for (std::size_t i = 1; i < waits.size(); ++i)
      if (waits[i].ready) act(waits[i].fd, events_of(waits[i].ready));
  }
}

void HttpExchange::act(curl_socket_t socket, int events) {
  int running = 0;
  curl_multi_socket_action(multi_, socket, events, &running);
  int left = 0;
  // Every queued message is read; a finished transfer leaves its result in outcome_.
  while (const CURLMsg* message = curl_multi_info_read(multi_, &left))
    if (message->msg == CURLMSG_DONE) outcome_ = message->data.result;
}

std::uint32_t HttpExchange::phase_bound_ms() const { return connected_ ? bounds_.receive_ms : bounds_.connect_ms; }

std::optional<std::int64_t> HttpExchange::timer_left_ms() const {
  if (!timer_at_) return std::nullopt;
  // Rounding up keeps 0.4 ms left from counting as due; a timer already past answers 0.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*timer_at_ - std::chrono::steady_clock::now());
  return std::max<std::int64_t>(left.count(), 0);
}

DWORD HttpExchange::outcome_error() const {
  long os_error = 0;
  curl_easy_getinfo(easy_, CURLINFO_OS_ERRNO, &os_error);
  // No result yet counts as CURLE_GOT_NOTHING, that is, an aborted connection.
  return internet_error(outcome_.value_or(CURLE_GOT_NOTHING), os_error);
}

std::size_t HttpExchange::on_header(char* data, std::size_t size, std::size_t count, void* self) {
  auto* exchange = static_cast<HttpExchange*>(self);
  exchange->head_.add_line(std::string_view(data, size * count));
  ++exchange->progress_;
  return size * count;
}

std::size_t HttpExchange::on_body(char* data, std::size_t size, std::size_t count, void* self) {
  auto* exchange = static_cast<HttpExchange*>(self);
  // The check comes before appending, so held bytes may pass the limit by one delivery; a paused
  // delivery is not appended, and libcurl keeps it and hands it over again on CURLPAUSE_CONT.
  if (exchange->held() >= kHeldBodyLimit) {
    exchange->paused_ = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  exchange->body_.append(data, size * count);
  ++exchange->progress_;
  return size * count;
}

int HttpExchange::on_connected(void* self, char*, char*, int, int) {
  auto* exchange = static_cast<HttpExchange*>(self);
  exchange->connected_ = true;
  ++exchange->progress_;
  return CURL_PREREQFUNC_OK;
}

int HttpExchange::on_socket(CURL*, curl_socket_t socket, int what, void* self, void*) {
  auto& watched = static_cast<HttpExchange*>(self)->watched_;
  if (what == CURL_POLL_REMOVE)
    watched.erase(socket);
  else
    watched[socket] = what;
  return 0;
}

int HttpExchange::on_timer(CURLM*, long timeout_ms, void* self) {
  auto& timer_at = static_cast<HttpExchange*>(self)->timer_at_;
  // -1 deletes the timer; 0 makes it due at once on the next turn of run_until.
  if (timeout_ms < 0)
    timer_at.reset();
  else
    timer_at = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  return 0;
}

}  // namespace winplat::net
