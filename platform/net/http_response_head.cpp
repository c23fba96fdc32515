/*
 * Builds a response head one received line at a time and looks up its fields. add_line keeps the
 * status and fields of the latest status line. An empty line ends a 1xx head by starting over, and
 * ends any other head for good, so later lines such as trailers are ignored. parse_http_date
 * converts date values into SYSTEMTIME through libcurl's date parser.
 */
#include "net/http_response_head.h"

#include <curl/curl.h>

#include <charconv>
#include <ctime>

namespace winplat::net {
namespace {

// CR and LF are trimmed as well, since add_line receives lines with their endings.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// "HTTP/1.1 200 OK": the number after the version.
int status_of(std::string_view line) {
  // With no space, or no number after it, the status is 0.
  const auto space = line.find(' ');
  if (space == std::string_view::npos) return 0;
  const std::string_view rest = trimmed(line.substr(space + 1));
  int status = 0;
  // from_chars stops at the first non-digit: "404 Not Found" gives 404; on failure status stays 0.
  std::from_chars(rest.data(), rest.data() + rest.size(), status);
  return status;
}

}  // namespace

void HttpResponseHead::add_line(std::string_view line) {
  // Once complete, further lines are ignored.
  if (complete_) return;
  const std::string_view content = trimmed(line);
  if (content.empty()) {
    // An interim answer (100 Continue and its kind) is followed by the real one.
    if (status_ >= 100 && status_ < 200) {
      status_ = 0;
      fields_.clear();
    } else {
      complete_ = true;
    }
    return;
  }
  if (content.starts_with("HTTP/")) {
    // A status line starts a head afresh and drops the fields gathered so far.
    status_ = status_of(content);
    fields_.clear();
  } else if ((line.front() == ' ' || line.front() == '\t') && !fields_.empty()) {
    // A folded line continues the field before it.
    fields_.back().second += ' ';
    fields_.back().second += content;
  } else if (const auto colon = content.find(':'); colon != std::string_view::npos) {
    // A line with no colon is dropped without failing the head.
    fields_.emplace_back(std::string(trimmed(content.substr(0, colon))), std::string(trimmed(content.substr(colon + 1))));
  }
}

std::optional<std::string> HttpResponseHead::field(std::string_view name, std::size_t index) const {
  for (const auto& [key, value] : fields_) {
    if (!equal_ignoring_ascii_case(key, name)) continue;
    // index counts only matching names: with two Set-Cookie fields, index 1 returns the second.
    if (index == 0) return value;
    --index;
  }
  return std::nullopt;
}

std::optional<SYSTEMTIME> parse_http_date(const std::string& text) {
  // curl_getdate returns -1 for text it cannot read as a date.
  const std::time_t seconds = curl_getdate(text.c_str(), nullptr);
  std::tm parts{};
  if (seconds == -1 || !gmtime_r(&seconds, &parts)) return std::nullopt;
  SYSTEMTIME time{};
  // tm_year counts from 1900 and tm_mon from 0, so both are shifted; weekdays start at Sunday in
  // both forms, and wMilliseconds stays 0.
  time.wYear = static_cast<WORD>(parts.tm_year + 1900);
  time.wMonth = static_cast<WORD>(parts.tm_mon + 1);
  time.wDayOfWeek = static_cast<WORD>(parts.tm_wday);
  time.wDay = static_cast<WORD>(parts.tm_mday);
  time.wHour = static_cast<WORD>(parts.tm_hour);
  time.wMinute = static_cast<WORD>(parts.tm_min);
  time.wSecond = static_cast<WORD>(parts.tm_sec);
  return time;
}

}  // namespace winplat::net
