#pragma once
// What an HTTP request says before it is sent anywhere: the server as the product names it, the request
// target, and the header fields, merged from the handle's defaults and the caller's own.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/http_fields.h"

namespace winplat::net {

// A server as the product names it: a name, an IPv4 address or an IPv6 literal (its brackets taken off, a
// zone after "%" kept for the connection), and a port.
struct HttpServer {
  std::string host;
  std::uint16_t port = 80;

  // The host as it stands in a URL or a Host field: an IPv6 literal in brackets and without its zone.
  std::string url_host() const;
  // The Host field's value: the port follows only when it is not 80.
  std::string host_field() const;
};
HttpServer http_server(std::u16string_view server_name, std::uint16_t port);

struct HttpRequestHead {
  std::string method;
  std::string target;  // as on the request line
  bool http10 = false;
  HttpFields fields;   // in the order sent
};

// An object name as a request target: "/" first when it lacks one; blanks, controls and non-ASCII bytes
// (of its UTF-8 form) escaped, as no server reads them raw.
std::string request_target(std::u16string_view object_name);
// The fields of a header text (lines ending in CR LF or LF), in the ANSI code page; nothing when a line that
// is not empty holds no field.
std::optional<HttpFields> parse_header_text(std::u16string_view text);
// The defaults and the caller's fields: a default is left out where the caller gives a field of its name.
HttpFields merged_fields(const HttpFields& defaults, const HttpFields& added);

}  // namespace winplat::net
