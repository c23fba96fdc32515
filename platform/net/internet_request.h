#pragma once
// The objects behind internet handles: a root handle with its agent, a connection to a server, and a request
// that sends itself (through redirects, to each of the server's addresses in turn) and reads its answer.

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "net/http_close_signal.h"
#include "net/http_exchange.h"
#include "net/http_redirect.h"
#include "net/internet_handles.h"

namespace winplat::net {

class InternetSession : public InternetObject {
 public:
  explicit InternetSession(std::string agent) : agent(std::move(agent)) {}
  const std::string agent;
};

class InternetConnection : public InternetObject {
 public:
  InternetConnection(std::string agent, HttpServer server) : agent(std::move(agent)), server(std::move(server)) {}
  const std::string agent;
  const HttpServer server;
};

struct HttpRequestSpec {
  HttpLocation location;
  std::string method;
  bool http10 = false;
  bool follow_redirects = true;
  HttpFields fields;  // the request's own defaults, Host aside (it follows the location)
};

class InternetRequest : public InternetObject {
 public:
  explicit InternetRequest(HttpRequestSpec spec) : spec_(std::move(spec)) {}

  // False when the request cannot be waited for (no descriptor left).
  bool usable() const { return close_signal_.valid(); }
  // Ends a send or read in progress on another thread with ERROR_INTERNET_OPERATION_CANCELLED.
  void close() override;

  // Sends the request with the caller's fields and waits for the answer's head. Answers 0 or the internet
  // error; a new send forgets the answer before.
  DWORD send(const HttpFields& added);
  // The next bytes of the body. ERROR_INTERNET_INCORRECT_HANDLE_STATE before an answer came.
  DWORD read(char* buffer, std::size_t size, std::size_t& got);
  // The head of the answer; nothing before one came.
  std::optional<HttpResponseHead> answer_head();

 private:
  // One exchange with a location: its host resolved through the hosts map, then each address, mapped through
  // the port map, tried until a connection is made.
  DWORD exchange_with(const HttpLocation& location, const std::string& method, const HttpFields& added,
                      const seams::NetworkBounds& bounds, std::unique_ptr<HttpExchange>& exchange);

  const HttpRequestSpec spec_;
  HttpCloseSignal close_signal_;
  std::mutex call_mutex_;  // one call at a time; closing never takes it
  std::unique_ptr<HttpExchange> exchange_;
};

}  // namespace winplat::net
