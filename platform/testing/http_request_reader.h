#pragma once
// Reads HTTP requests off one connection of the loopback server, one after the other.

#include <optional>
#include <string>

#include "testing/loopback_http_server.h"

namespace winplat::testing::http {

// Whether two header names are the same (case-blind).
bool same_name(std::string_view a, std::string_view b);

class RequestReader {
 public:
  explicit RequestReader(int fd) : fd_(fd) {}
  // The next whole request, its body read by Content-Length or chunks; nothing when the connection ends
  // or sends something that is no request.
  std::optional<HttpRequest> next();

 private:
  bool fill();
  std::optional<std::string> line();
  std::optional<std::string> take(std::size_t count);
  std::optional<std::string> chunked_body();

  int fd_;
  std::string buffer_;
};

}  // namespace winplat::testing::http
