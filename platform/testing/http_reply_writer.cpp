/*
 * Builds and sends one HTTP/1.1 reply: content_of settles the status, body and Last-Modified from
 * the reply or a file, the head carries the framing and connection headers followed by the reply's
 * own headers, and the body goes out plain or in chunks. A fault either stalls before the head or
 * cuts the body at fault_offset, then stalls or closes. The result tells the caller whether to
 * read another request on the same socket, and every fault answers false.
 */
#include "testing/http_reply_writer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "testing/host_socket_helpers.h"
#include "testing/http_request_reader.h"

namespace winplat::testing::http {
namespace {

// Codes not listed get a generic phrase, e.g. 418 gives "Status 418".
std::string reason_phrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 303:
      return "See Other";
    case 304:
      return "Not Modified";
    case 307:
      return "Temporary Redirect";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status " + std::to_string(status);
  }
}

// The body and time of the reply: the file's when it names one (a missing file answers 404).
struct Content {
  int status;
  std::string body;
  std::optional<std::chrono::system_clock::time_point> last_modified;
};

Content content_of(const HttpReply& reply) {
  if (reply.file.empty()) return {reply.status, reply.body, reply.last_modified};
  std::ifstream in(reply.file, std::ios::binary);
  struct stat info {};
  // A missing or unreadable file overrides the reply: 404 with a fixed body and no Last-Modified.
  if (!in || ::stat(reply.file.c_str(), &info) != 0) return {404, "no such file", std::nullopt};
  std::ostringstream body;
  body << in.rdbuf();
  // Only whole seconds of the file time are kept, the precision of an HTTP date; a last_modified
  // set on the reply wins over the file's.
  const auto file_time = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec);
  return {reply.status, body.str(), reply.last_modified.value_or(file_time)};
}

bool client_keeps_alive(const HttpRequest& request) {
  const auto connection = request.header("Connection");
  // HTTP/1.0 closes unless it asks for keep-alive; any other version stays open unless it asks to
  // close. The whole header value is compared, case-blind.
  if (request.version == "HTTP/1.0") return connection && same_name(*connection, "keep-alive");
  return !(connection && same_name(*connection, "close"));
}

bool send_chunked(int fd, std::string_view body, std::size_t chunk_size) {
  // A size of 0 would never advance the loop, so it is raised to 1. With "hello" and size 2 the
  // chunks are "2\r\nhe\r\n", "2\r\nll\r\n", "1\r\no\r\n"; the closing zero chunk is left to
  // write_reply so a faulted body can end without it.
  chunk_size = std::max<std::size_t>(chunk_size, 1);
  for (std::size_t at = 0; at < body.size(); at += chunk_size) {
    const auto piece = body.substr(at, chunk_size);
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
    if (!host_sockets::send_all(fd, size) || !host_sockets::send_all(fd, piece) || !host_sockets::send_all(fd, "\r\n"))
      return false;
  }
  return true;
}

}  // namespace

std::string http_date(std::chrono::system_clock::time_point time) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[40];
  // tm_wday and tm_mon index the name tables from 0, and tm_year counts from 1900.
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[parts.tm_wday], parts.tm_mday,
                kMonths[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

bool write_reply(int fd, const HttpRequest& request, const HttpReply& reply,
                 const std::function<void()>& wait_for_stop) {
  if (reply.fault == HttpReply::Fault::stall_before_headers) {
    wait_for_stop();
    return false;
  }
  const Content content = content_of(reply);
  const bool keep_alive = client_keeps_alive(request) && reply.framing != HttpReply::Framing::to_close;
  std::string head = "HTTP/1.1 " + std::to_string(content.status) + ' ' + reason_phrase(content.status) + "\r\n";
  if (content.last_modified) head += "Last-Modified: " + http_date(*content.last_modified) + "\r\n";
  // to_close framing sends neither header, so the client can only find the body's end when the
  // connection closes; keep_alive is already false for it.
  if (reply.framing == HttpReply::Framing::content_length)
    head += "Content-Length: " + std::to_string(content.body.size()) + "\r\n";
  else if (reply.framing == HttpReply::Framing::chunked)
    head += "Transfer-Encoding: chunked\r\n";
  if (!keep_alive) head += "Connection: close\r\n";
  for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
  head += "\r\n";
  if (!host_sockets::send_all(fd, head)) return false;
  // HEAD gets the head alone, its Content-Length still that of the full body, and mid-body faults
  // never come into play.
  if (request.method == "HEAD") return keep_alive;

  const bool faulted =
      reply.fault == HttpReply::Fault::stall_mid_body || reply.fault == HttpReply::Fault::close_mid_body;
  // fault_offset is clamped to the body, so an offset past its end sends the whole body before the
  // fault.
  const std::string_view body =
      std::string_view(content.body)
          .substr(0, faulted ? std::min(reply.fault_offset, content.body.size()) : content.body.size());
  const bool sent = reply.framing == HttpReply::Framing::chunked ? send_chunked(fd, body, reply.chunk_size)
                                                                 : host_sockets::send_all(fd, body);
  if (!sent) return false;
  // A stall holds the connection open after the partial body until the server stops; both mid-body
  // faults then answer false so the connection is closed.
  if (reply.fault == HttpReply::Fault::stall_mid_body) wait_for_stop();
  if (faulted) return false;
  // The zero chunk is sent only on the unfaulted path, so a cut chunked body never looks complete.
  if (reply.framing == HttpReply::Framing::chunked && !host_sockets::send_all(fd, "0\r\n\r\n")) return false;
  return keep_alive;
}

}  // namespace winplat::testing::http
