/*
 * Turns the server name, object name and header text a caller supplies into the pieces of an HTTP
 * request head. Host names become UTF-8 and are kept without brackets; url_host and host_field put
 * the URL form back. Object names become escaped request targets. Header text becomes fields,
 * which are then merged over the handle's defaults.
 */
#include "net/http_request_head.h"

#include <algorithm>
#include <cstdio>

#include "base/winplat.h"

namespace winplat::net {
namespace {

// Only an IPv6 literal holds a colon, since names and IPv4 addresses have none.
bool is_ipv6_literal(std::string_view host) { return host.find(':') != std::string_view::npos; }

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // Strips spaces and tabs only; " a b\t" gives "a b", and an all-blank text gives an empty view.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string HttpServer::url_host() const {
  if (!is_ipv6_literal(host)) return host;
  // "fe80::1%4" becomes "[fe80::1]"; the zone stays only in host.
  return '[' + host.substr(0, host.find('%')) + ']';
}

std::string HttpServer::host_field() const {
  // Port 80 gives "example.com"; 8080 gives "example.com:8080".
  return port == 80 ? url_host() : url_host() + ':' + std::to_string(port);
}

HttpServer http_server(std::u16string_view server_name, std::uint16_t port) {
  std::string host = to_utf8(server_name);
  // "[::1]" is stored as "::1", so url_host can add the brackets back without doubling them.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  return {std::move(host), port};
}

std::string request_target(std::u16string_view object_name) {
  const std::string name = to_utf8(object_name);
  std::string target = name.starts_with('/') ? "" : "/";
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes 0x21 to 0x7E pass; a space becomes "%20" and UTF-8 "é" (C3 A9) becomes "%C3%A9".
    if (byte > 0x20 && byte < 0x7F) {
      target += c;
    } else {
      char escaped[4];
      // Four bytes hold '%', two hex digits and the terminator.
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      target += escaped;
    }
  }
  return target;
}

std::optional<HttpFields> parse_header_text(std::u16string_view text) {
  HttpFields fields;
  const std::string ansi = to_cp1252(text);
  std::string_view rest = ansi;
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // A last line without a newline is still read.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (trimmed(line).empty()) continue;
    const auto colon = line.find(':');
    // One bad line fails the whole text, not just that line; an empty value is allowed.
    if (colon == std::string_view::npos || trimmed(line.substr(0, colon)).empty()) return std::nullopt;
    fields.emplace_back(std::string(trimmed(line.substr(0, colon))), std::string(trimmed(line.substr(colon + 1))));
  }
  return fields;
}

HttpFields merged_fields(const HttpFields& defaults, const HttpFields& added) {
  HttpFields fields;
  for (const auto& field : defaults) {
    const bool replaced = std::any_of(added.begin(), added.end(),
                                      [&](const auto& other) { return equal_ignoring_ascii_case(other.first, field.first); });
    if (!replaced) fields.push_back(field);
  }
  // Every added field follows the kept defaults, duplicates included: defaults {Accept,
  // User-Agent} with added {accept} give {User-Agent, accept}.
  fields.insert(fields.end(), added.begin(), added.end());
  return fields;
}

}  // namespace winplat::net
