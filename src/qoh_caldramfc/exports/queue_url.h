#pragma once
// Where a queue URL of the URL provider points: its host, port and path with query. Only http URLs are taken.

#include <optional>
#include <string>
#include <string_view>

#include "net/wininet.h"

struct HttpAddress {
  std::u16string host;
  INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
  std::u16string path;  // "/" at least; the query stays with it, a fragment goes
};

// "http://host[:port][/path][?query][#fragment]", the scheme in any case. Nothing for another scheme, an empty
// host, a user part, or a port that is not a number from 1 to 65535.
std::optional<HttpAddress> SplitHttpUrl(std::u16string_view url);
