#pragma once
// A loopback HTTP/1.1 server for tests: it listens on 127.0.0.1 and ::1 on one ephemeral port, serves several
// connections at once (a thread each, keeping connections alive between requests), answers each path as the
// test sets it up, faults included, and records every request in order. Stopping ends every stall at once.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace winplat::testing {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// A request as the server read it.
struct HttpRequest {
  std::string method;
  std::string target;   // as sent, query included
  std::string version;  // "HTTP/1.1"
  HttpHeaders headers;  // in the order received
  std::string body;     // decoded when it came chunked

  // The value of the first header of that name (case-blind); nothing when there is none.
  std::optional<std::string> header(std::string_view name) const;
  std::size_t header_count(std::string_view name) const;
};

// How the server answers a path.
struct HttpReply {
  // How the body's end is told: by Content-Length, by chunks, or by closing the connection.
  enum class Framing { content_length, chunked, to_close };
  enum class Fault {
    none,
    stall_before_headers,  // the request is read, then nothing comes until the server stops
    stall_mid_body,        // the head and `fault_offset` bytes of the body, then nothing until the server stops
    close_mid_body,        // the head and `fault_offset` bytes of the body, then the connection closes
  };

  int status = 200;
  HttpHeaders headers;  // sent after the server's own (Content-Length, Last-Modified, ...)
  std::string body;
  // When set, the body is this file's content as it is when a request comes, and Last-Modified is its time
  // unless `last_modified` says otherwise.
  std::filesystem::path file;
  std::optional<std::chrono::system_clock::time_point> last_modified;
  Framing framing = Framing::content_length;
  std::size_t chunk_size = 4096;
  Fault fault = Fault::none;
  std::size_t fault_offset = 0;

  static HttpReply of_file(std::filesystem::path file);
};

class LoopbackHttpServer {
 public:
  LoopbackHttpServer();
  ~LoopbackHttpServer();  // stops
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  std::uint16_t port() const;

  // Requests for `path` (the target without its query) get this reply; other paths get 404.
  void serve(std::string path, HttpReply reply);
  // Every connection accepted from now on gets silence: nothing is read or sent until the server stops.
  void hold_silent();
  // Port 80 of `host` reaches this server: the hosts map gives `host` the loopback `address`, and the port map
  // sends TCP for port 80 of that address here.
  void expose_as(std::string_view host, std::string_view address = "127.0.0.1") const;

  std::vector<HttpRequest> requests() const;
  std::size_t connections() const;
  // Wait until that many requests (connections) have come; false when they did not within the bound.
  bool wait_for_requests(std::size_t count, std::chrono::milliseconds bound = std::chrono::seconds(20)) const;
  bool wait_for_connections(std::size_t count, std::chrono::milliseconds bound = std::chrono::seconds(20)) const;

  // Ends every stall and silence at once, closes every connection and stops listening. Requests stay readable.
  void stop();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace winplat::testing
