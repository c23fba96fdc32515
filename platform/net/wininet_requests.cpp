// HttpSendRequestW, HttpQueryInfoW and InternetReadFile.

#include <charconv>
#include <cstring>
#include <string>

#include "base/winplat.h"
#include "net/internet_request.h"
#include "net/wininet.h"

namespace net = winplat::net;

namespace {

// Sets the thread's last error and returns FALSE, so callers can write `return fail(code);`.
BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// The header text a caller passes: `length` characters (-1: up to the terminator), never past a terminator.
std::u16string_view header_text(LPCWSTR headers, DWORD length) {
  if (!headers) return {};
  // The view is cut at the first terminator within `length`: "A: 1\r\n", a terminator, then "B",
  // with a length of 8, gives "A: 1\r\n".
  const std::u16string_view text(headers, length == static_cast<DWORD>(-1) ? winplat::wide_length(headers) : length);
  return text.substr(0, text.find(u'\0'));
}

// Answers a value of fixed size in the caller's buffer, with the size protocol of the query calls.
BOOL answer_bytes(const void* value, DWORD size, LPVOID buffer, LPDWORD buffer_length) {
  // buffer_length must not be null, which HttpQueryInfoW checks. The required size is written back
  // whether or not the value fits, so a caller with a small or null buffer learns the size.
  const bool fits = buffer && *buffer_length >= size;
  if (fits) std::memcpy(buffer, value, size);
  *buffer_length = size;
  return fits ? TRUE : fail(ERROR_INSUFFICIENT_BUFFER);
}

// A text answer: on success the length in bytes without the terminator, else the bytes needed with it.
BOOL answer_text(const std::u16string& text, LPVOID buffer, LPDWORD buffer_length) {
  const auto bytes = static_cast<DWORD>(text.size() * sizeof(WCHAR));
  // Room is needed for the terminator too. "200" is 6 bytes, so the call needs 8, and on success
  // it reports 6.
  if (!answer_bytes(text.c_str(), bytes + sizeof(WCHAR), buffer, buffer_length)) return FALSE;
  *buffer_length = bytes;
  return TRUE;
}

// The value the query asks for, as the server sent it.
std::optional<std::string> queried_value(const net::HttpResponseHead& head, DWORD level, DWORD index) {
  switch (level) {
    case HTTP_QUERY_STATUS_CODE:
      // The status code has a single value, so any index above 0 reports no value.
      return index == 0 ? std::optional(std::to_string(head.status())) : std::nullopt;
    case HTTP_QUERY_LAST_MODIFIED:
      return head.field("Last-Modified", index);
    case HTTP_QUERY_LOCATION:
      return head.field("Location", index);
    default:
      return std::nullopt;
  }
}

BOOL answer_value(const std::string& value, DWORD modifiers, LPVOID buffer, LPDWORD buffer_length) {
  if (modifiers == HTTP_QUERY_FLAG_NUMBER) {
    DWORD number = 0;
    // The whole text must be digits that fit a DWORD: "200" gives 200, while "20x", an empty value
    // or an overflow fails with ERROR_HTTP_INVALID_HEADER.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size()) return fail(ERROR_HTTP_INVALID_HEADER);
    return answer_bytes(&number, sizeof number, buffer, buffer_length);
  }
  // The flags are compared whole, one at a time. HttpQueryInfoW has already rejected any other
  // combination.
  if (modifiers == HTTP_QUERY_FLAG_SYSTEMTIME) {
    const auto time = net::parse_http_date(value);
    if (!time) return fail(ERROR_HTTP_INVALID_HEADER);
    return answer_bytes(&*time, sizeof *time, buffer, buffer_length);
  }
  return answer_text(winplat::from_cp1252(value), buffer, buffer_length);
}

}  // namespace

WINBASEAPI BOOL WINAPI HttpSendRequestW(HINTERNET request, LPCWSTR headers, DWORD headers_length, LPVOID optional,
                                        DWORD optional_length) {
  const auto object = net::internet_object_as<net::InternetRequest>(request);
  if (!object) return FALSE;
  // Any request body is refused.
  if (optional && optional_length) return fail(ERROR_INVALID_PARAMETER);
  const auto fields = net::parse_header_text(header_text(headers, headers_length));
  if (!fields) return fail(ERROR_HTTP_INVALID_HEADER);
  // send returns 0 on success, or the Windows error code to report.
  const DWORD error = object->send(*fields);
  return error ? fail(error) : TRUE;
}

WINBASEAPI BOOL WINAPI HttpQueryInfoW(HINTERNET request, DWORD info_level, LPVOID buffer, LPDWORD buffer_length,
                                      LPDWORD index) {
  const auto object = net::internet_object_as<net::InternetRequest>(request);
  if (!object) return FALSE;
  if (!buffer_length) return fail(ERROR_INVALID_PARAMETER);
  // For example, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER is 0x20000013, which splits into
  // level 19 and modifiers 0x20000000.
  const DWORD level = info_level & HTTP_QUERY_HEADER_MASK;
  const DWORD modifiers = info_level & HTTP_QUERY_MODIFIER_FLAGS_MASK;
  const bool known = level == HTTP_QUERY_STATUS_CODE || level == HTTP_QUERY_LAST_MODIFIED || level == HTTP_QUERY_LOCATION;
  // The query is checked before the answer, so an unknown level or flag is reported even on a
  // request that has not been sent.
  if (!known || (modifiers != 0 && modifiers != HTTP_QUERY_FLAG_NUMBER && modifiers != HTTP_QUERY_FLAG_SYSTEMTIME))
    return fail(ERROR_HTTP_INVALID_QUERY_REQUEST);
  const auto head = object->answer_head();
  // No answer head yet, as before a successful send, gives ERROR_INTERNET_INCORRECT_HANDLE_STATE.
  if (!head) return fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  const auto value = queried_value(*head, level, index ? *index : 0);
  if (!value) return fail(ERROR_HTTP_HEADER_NOT_FOUND);
  if (!answer_value(*value, modifiers, buffer, buffer_length)) return FALSE;
  // The index advances only on success. A caller stepping through repeated fields with it stops at
  // ERROR_HTTP_HEADER_NOT_FOUND.
  if (index) ++*index;
  return TRUE;
}

WINBASEAPI BOOL WINAPI InternetReadFile(HINTERNET file, LPVOID buffer, DWORD bytes_to_read, LPDWORD bytes_read) {
  const auto object = net::internet_object_as<net::InternetRequest>(file);
  if (!object) return FALSE;
  // A null buffer is allowed only when no bytes are asked for.
  if (!bytes_read || (!buffer && bytes_to_read)) return fail(ERROR_INVALID_PARAMETER);
  std::size_t got = 0;
  const DWORD error = object->read(static_cast<char*>(buffer), bytes_to_read, got);
  *bytes_read = static_cast<DWORD>(got);
  return error ? fail(error) : TRUE;
}
