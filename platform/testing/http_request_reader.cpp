/*
 * Parses requests from one socket through a growing buffer: fill appends whatever recv delivers,
 * line and take cut a CRLF-ended line or an exact byte count off its front, and next builds the
 * request line, headers and a body by chunked encoding or Content-Length. Bytes past one request
 * stay buffered for the next call, so pipelined requests come out in order. A closed connection or
 * any malformed part gives nothing.
 */
#include "testing/http_request_reader.h"

#include <sys/socket.h>

#include <algorithm>
#include <charconv>

namespace winplat::testing::http {
namespace {

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// Base 16 "1a;ext" reads 26; "12x", "" and overflowing text give nothing. The ';' allowance holds
// in base 10 too, so a Content-Length of "5;x" reads as 5.
std::optional<std::size_t> number(std::string_view text, int base) {
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || error != std::errc()) return std::nullopt;
  // A chunk size may carry extensions after ';'; nothing else may follow a number.
  if (end != text.data() + text.size() && *end != ';') return std::nullopt;
  return value;
}

}  // namespace

bool same_name(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // Only ASCII letters are folded (+32 maps 'A' to 'a'); names of different lengths never match.
    return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
  });
}

bool RequestReader::fill() {
  char chunk[16384];
  const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
  // A closed peer (0) and an error both end reading; bytes already buffered are kept.
  if (got <= 0) return false;
  buffer_.append(chunk, static_cast<std::size_t>(got));
  return true;
}

std::optional<std::string> RequestReader::line() {
  std::size_t end;
  // A bare LF is not a line end; the loop keeps reading until CRLF appears.
  while ((end = buffer_.find("\r\n")) == std::string::npos)
    if (!fill()) return std::nullopt;
  std::string text = buffer_.substr(0, end);
  buffer_.erase(0, end + 2);
  return text;
}

std::optional<std::string> RequestReader::take(std::size_t count) {
  while (buffer_.size() < count)
    if (!fill()) return std::nullopt;
  std::string text = buffer_.substr(0, count);
  buffer_.erase(0, count);
  return text;
}

std::optional<std::string> RequestReader::chunked_body() {
  std::string body;
  for (;;) {
    const auto size_line = line();
    const auto size = size_line ? number(*size_line, 16) : std::nullopt;
    if (!size) return std::nullopt;
    if (*size == 0) break;
    const auto data = take(*size);
    // The chunk data must be followed directly by CRLF, read here as an empty line.
    if (!data || line() != std::string()) return std::nullopt;
    body += *data;
  }
  // Trailer fields, up to the empty line.
  for (;;) {
    const auto trailer = line();
    if (!trailer) return std::nullopt;
    // Trailer fields are read and dropped; only the empty line ends the body.
    if (trailer->empty()) return body;
  }
}

std::optional<HttpRequest> RequestReader::next() {
  const auto request_line = line();
  if (!request_line) return std::nullopt;
  HttpRequest request;
  const auto first_space = request_line->find(' ');
  // Splitting at the first and last space lets the target hold spaces: "GET /a b HTTP/1.1" gives
  // target "/a b". A line with one space is refused.
  const auto last_space = request_line->rfind(' ');
  if (first_space == std::string::npos || first_space == last_space) return std::nullopt;
  request.method = request_line->substr(0, first_space);
  request.target = request_line->substr(first_space + 1, last_space - first_space - 1);
  request.version = request_line->substr(last_space + 1);
  for (;;) {
    const auto header = line();
    if (!header) return std::nullopt;
    if (header->empty()) break;
    const auto colon = header->find(':');
    if (colon == std::string::npos) return std::nullopt;
    // Names keep their case as sent and values are trimmed; repeated headers are all kept, in
    // order.
    request.headers.emplace_back(header->substr(0, colon), trimmed(std::string_view(*header).substr(colon + 1)));
  }
  // Chunked encoding wins when both headers are sent; with neither, the body stays empty.
  if (const auto encoding = request.header("Transfer-Encoding"); encoding && same_name(*encoding, "chunked")) {
    auto body = chunked_body();
    if (!body) return std::nullopt;
    request.body = std::move(*body);
  } else if (const auto length = request.header("Content-Length")) {
    const auto size = number(*length, 10);
    auto body = size ? take(*size) : std::nullopt;
    if (!body) return std::nullopt;
    request.body = std::move(*body);
  }
  return request;
}

}  // namespace winplat::testing::http
