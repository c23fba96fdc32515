#pragma once
// Where a redirect sends a request: its Location read against the address the request went to.

#include <optional>
#include <string>

#include "net/http_request_head.h"

namespace winplat::net {

struct HttpLocation {
  HttpServer server;
  std::string target;
};

// The redirect statuses that are followed: 301, 302, 303, 307 and 308.
bool is_followed_redirect(int status);
// The location a Location field names, relative or absolute, for a request made to `from`; nothing when it
// leaves plain HTTP or cannot be read. The same host keeps its zone.
std::optional<HttpLocation> redirect_location(const HttpLocation& from, const std::string& location);

}  // namespace winplat::net
