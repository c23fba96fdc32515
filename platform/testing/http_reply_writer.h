#pragma once
// Writes the loopback server's reply to one request, with its framing and its fault.

#include <functional>

#include "testing/loopback_http_server.h"

namespace winplat::testing::http {

// "Sun, 06 Nov 1994 08:49:37 GMT".
std::string http_date(std::chrono::system_clock::time_point time);

// Sends the reply; `wait_for_stop` blocks until the server stops (a stall). Answers whether the connection
// stays open for another request.
bool write_reply(int fd, const HttpRequest& request, const HttpReply& reply,
                 const std::function<void()>& wait_for_stop);

}  // namespace winplat::testing::http
